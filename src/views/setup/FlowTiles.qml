import QtQuick
import Vesk.Design
import Vesk.Views

// A grid of tiles to tick: as many columns of at least 150 as fit, each tile a button
// showing whether its id is in `picked`. `toggle(id)` is the host's action.
Item {
    id: root
    property var items: []
    property var picked: []
    property var toggle: null
    readonly property int columns: Math.max(1, Math.floor((width + 8) / (150 + 8)))
    readonly property real tileWidth: (width - (columns - 1) * 8) / columns
    implicitWidth: 480
    implicitHeight: grid.implicitHeight

    Grid {
        id: grid
        width: root.width
        columns: root.columns
        columnSpacing: 8
        rowSpacing: 8

        Repeater {
            id: tileRepeater
            model: root.items
            delegate: Item {
                id: tile
                required property var modelData
                required property int index
                readonly property bool ticked: root.picked.indexOf(modelData.id) >= 0
                objectName: "tile"
                readonly property Item button: press
                width: root.tileWidth
                height: content.implicitHeight

                // The tiles come in one after another.
                Reveal {
                    index: tile.index
                    width: tile.width
                    height: tile.height

                    PressStyle {
                        id: press
                        width: tile.width
                        height: tile.height
                        pressScale: 0.97
                        onClicked: {
                            if (root.toggle)
                                root.toggle(tile.modelData.id);
                        }
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: tile.modelData.label
                        Accessible.checked: tile.ticked

                        RowHover {
                            width: press.width
                            height: press.height
                            showsHighlight: !tile.ticked

                            Item {
                                id: content
                                width: press.width
                                implicitHeight: Math.max(mark.height, label.implicitHeight) + 16
                                height: implicitHeight

                                SoftShadow {
                                    anchors.fill: parent
                                    radius: 8
                                    contactOnly: true
                                    opacity: tile.ticked ? 1 : 0
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 8
                                    color: Design.surfaceRaised
                                    opacity: tile.ticked ? 1 : 0
                                    Behavior on opacity {
                                        enabled: !Design.reduceMotion
                                        NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
                                    }
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 8
                                    color: "transparent"
                                    border.width: 1
                                    border.color: tile.ticked ? Design.edge : Design.line
                                }
                                IconImage {
                                    id: mark
                                    objectName: "tileMark"
                                    x: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: tile.ticked ? "done" : "open"
                                    size: 18
                                    tint: tile.ticked ? Design.accent : Design.textTertiary
                                }
                                PlainText {
                                    id: label
                                    objectName: "tileLabel"
                                    x: mark.x + mark.width + 8
                                    width: Math.max(0, parent.width - x - 10)
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: tile.modelData.label
                                    font.pixelSize: 13
                                    font.weight: Font.Medium
                                    color: tile.ticked ? Design.textPrimary : Design.textSecondary
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
