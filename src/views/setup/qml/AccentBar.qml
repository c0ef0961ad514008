import QtQuick
import Vesk.Design

// A text set in 14 from the leading edge with a 3 wide accent-orange capsule beside it.
Item {
    id: root
    property alias text: label.text
    property alias font: label.font
    property alias color: label.color
    implicitHeight: label.height
    height: implicitHeight
    Rectangle {
        width: 3
        height: label.height
        radius: 1.5
        color: Design.accentWarm
    }
    PlainText {
        id: label
        x: 14
        width: root.width - 14
        wrapMode: Text.Wrap
    }
}
