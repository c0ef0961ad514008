import QtQuick
import Vesk.Design

// A small filled and outlined label naming what follows it ("Your note").
Rectangle {
    id: root
    property string tag
    baselineOffset: label.y + label.baselineOffset
    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: 6
    color: Design.surfaceInset
    border.width: 1
    border.color: Design.edge
    PlainText {
        id: label
        x: 7
        y: 2
        text: root.tag
        font.pixelSize: Design.sizeMeta
        font.weight: Font.DemiBold
        color: Design.textSecondary
    }
}
