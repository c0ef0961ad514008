import QtQuick
import Vesk.Design
import Vesk.Views

// The dark band of the first step: fixed navy, the nested tabs drawing and the wordmark.
Item {
    id: root
    property string wordmark
    clip: true
    Rectangle {
        anchors.fill: parent
        color: Design.fixedNavy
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
