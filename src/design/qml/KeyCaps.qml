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
                readonly property bool arrow: glyph.drawn
                implicitWidth: Math.max(22, (arrow ? glyph.width : label.implicitWidth) + 12)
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
                // Arrows are drawn; every other label is text in the design's fonts.
                KeyGlyph {
                    id: glyph
                    objectName: "keyGlyph"
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    visible: drawn
                    text: modelData
                    color: Design.textPrimary
                }
                PlainText {
                    id: label
                    objectName: "keyLabel"
                    anchors.centerIn: parent
                    visible: !parent.arrow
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
