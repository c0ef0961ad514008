import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// A row for another thread: title, tab icons or a place text, and a time; a click,
// Return, the context menu and the accessibility action pick it up. The row reaches 8
// points past its container on both sides; its tab list unfolds under it. The tab
// icons take their own clicks.
Item {
    id: root
    property var model
    implicitWidth: tabs.implicitWidth
    implicitHeight: tabs.implicitHeight

    ThreadTabs {
        id: tabs
        x: -8
        width: root.width + 16
        model: root.model ? root.model.tabs : null

        NamedActions {
            id: body
            objectName: "otherRowBody"
            width: tabs.width
            implicitHeight: content.implicitHeight + 12
            height: implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: root.model ? root.model.title : ""
            Accessible.onPressAction: if (root.model) root.model.activate()
            // "Pick up" by its name too, as every thread row offers it.
            actionNames: root.model ? [root.model.pickUpText] : []
            onActionTriggered: if (root.model) root.model.activate()
            Keys.onPressed: (event) => {
                const at = body.mapToGlobal(body.width / 2, body.height / 2);
                event.accepted = !!root.model && root.model.keyPressed(event.key, event.modifiers, at.x, at.y);
            }
            TapHandler {
                id: tap
                onTapped: if (root.model) root.model.activate()
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => {
                    const at = body.mapToGlobal(point.position.x, point.position.y);
                    if (root.model)
                        root.model.showContextMenu(at.x, at.y);
                }
            }

            RowHover {
                id: hover
                anchors.fill: parent
                Item {
                    width: body.width
                    height: body.height
                    // Pressed, the row shrinks a little and dims, as every whole-row button.
                    scale: tap.pressed && !Design.reduceMotion ? 0.985 : 1
                    opacity: tap.pressed ? 0.85 : 1
                    Behavior on scale { NumberAnimation { duration: 80 } }
                    RowLayout {
                        id: content
                        x: 8
                        y: 6
                        width: parent.width - 16
                        spacing: 12
                        ColumnLayout {
                            spacing: 4
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            PlainText {
                                id: title
                                objectName: "otherRowTitle"
                                // Outside text keeps the row's own direction, right-to-left titles too.
                                horizontalAlignment: Text.AlignLeft
                                text: root.model ? root.model.title : ""
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            TabIcons {
                                visible: !!root.model && root.model.tabs.hasIcons
                                model: root.model ? root.model.tabs : null
                                widest: title.width
                                Layout.preferredWidth: implicitWidth
                                Layout.preferredHeight: implicitHeight
                            }
                            PlainText {
                                objectName: "otherRowSub"
                                horizontalAlignment: Text.AlignLeft
                                visible: !!root.model && !root.model.tabs.hasIcons && root.model.secondLine.length > 0
                                text: root.model ? root.model.secondLine : ""
                                font.pixelSize: 13
                                color: Design.textSecondary
                                maximumLineCount: 1
                                elide: Text.ElideMiddle
                                Layout.fillWidth: true
                            }
                        }
                        RowTime {
                            objectName: "otherRowTime"
                            text: root.model ? root.model.timeText : ""
                            Layout.minimumWidth: implicitWidth
                            Layout.leftMargin: 20
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: Math.max(0, title.baselineOffset - baselineOffset)
                        }
                    }
                }
            }
            PlainToolTip { text: root.model ? root.model.tooltip : ""; shown: hover.hovering }
            FocusRing { spread: 0; cornerRadius: 7 }
        }
    }
}
