import QtQuick
import Vesk.Design
import Vesk.Views

// The dark band of the first step: the fixed ink (#16263f, the same in light and dark),
// the nested tabs drawing and the wordmark.
Item {
    id: root
    property string wordmark
    clip: true
    Rectangle {
        objectName: "welcomeBandFill"
        anchors.fill: parent
        color: Design.fixedInk
    }
    NestedTabs {
        x: 0
        y: 14
        width: root.width
        height: root.height - 14
        centre: 0.72
        Accessible.ignored: true
    }
    PlainText {
        objectName: "wordmark"
        x: 32
        y: 24
        text: root.wordmark
        font.family: Design.displayFamily
        font.pixelSize: 26
        font.weight: Font.Bold
        font.letterSpacing: Design.tracking(26)
        color: Design.fixedPaper
    }
}
