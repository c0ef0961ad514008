import QtQuick
import Vesk.Design

// A keyboard shortcut spelled as key caps, one per entry of `keys`.
Item {
    id: root
    property var keys: []
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 1.5
    width: implicitWidth
    height: implicitHeight

    Row {
        id: row
        spacing: 3
        Repeater {
            model: root.keys
            delegate: Item {
                implicitWidth: Math.max(22, label.implicitWidth + 12)
                implicitHeight: Math.max(22, label.implicitHeight)
                width: implicitWidth
                height: implicitHeight
                // The key's lower edge: a hard shadow 1.5 below.
                Rectangle {
                    y: 1.5
                    width: parent.width
                    height: parent.height
                    radius: 5
                    color: Design.line
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 5
                    color: Design.surfaceRaised
                    border.width: 1
                    border.color: Design.line
                }
                PlainText {
                    id: label
                    anchors.centerIn: parent
                    text: modelData
                    font.family: Design.figureFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Design.textPrimary
                }
            }
        }
    }
}
