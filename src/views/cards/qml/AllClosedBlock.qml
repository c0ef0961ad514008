import QtQuick
import Vesk.Design
import Vesk.Views

// "All your threads are closed." and the three threads closed last, each with its tabs
// and a "Reopen" that shows while the pointer is over the row.
Column {
    id: root
    property var model
    spacing: model && model.large ? 14 : 10

    PlainText {
        objectName: "allClosedHeading"
        horizontalAlignment: Text.AlignLeft
        width: root.width
        text: root.model ? root.model.heading : ""
        color: Design.textPrimary
        font.family: root.model && root.model.large ? Design.displayFamily : Design.textFamily
        font.pixelSize: root.model && root.model.large ? 20 : 15
        font.weight: root.model && root.model.large ? Font.Bold : Font.DemiBold
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.model ? root.model.rows : []
        Column {
            id: rowColumn
            required property var modelData
            required property int index
            width: root.width
            spacing: root.spacing
            Rectangle {
                visible: rowColumn.index > 0
                width: parent.width
                height: 1
                color: Design.line
            }
            ThreadTabs {
                id: tabs
                x: -8
                width: root.width + 16
                model: rowColumn.modelData.tabs
                NamedActions {
                    id: rowItem
                    objectName: "closedRow:" + rowColumn.modelData.id
                    // Reopened by key from here, the keyboard follows the thread to its row.
                    readonly property string keyboardKey: "closed:" + rowColumn.modelData.id
                    width: tabs.width
                    implicitHeight: line.implicitHeight + 16
                    height: implicitHeight
                    readonly property bool hovered: !!root.model && root.model.hover === rowColumn.modelData.id
                    // The button shows while the pointer is over the row or the row has the keyboard.
                    readonly property bool showsReopen: hovered || activeFocus
                    HoverHandler {
                        onHoveredChanged: if (root.model) root.model.setHovering(rowColumn.modelData.id, hovered)
                    }
                    // The row is one element whose action reopens its thread, also while
                    // the button is invisible; Tab reaches it and Return reopens.
                    Accessible.role: Accessible.Button
                    Accessible.name: rowColumn.modelData.title
                    Accessible.onPressAction: if (root.model) root.model.reopenTapped(rowColumn.modelData.id)
                    actionNames: root.model ? [root.model.reopenText] : []
                    onActionTriggered: if (root.model) root.model.reopenTapped(rowColumn.modelData.id)
                    Keys.onPressed: (event) => {
                        if (rowItem.activeFocus && Design.pressesFocused(event.key, event.modifiers) && !event.isAutoRepeat) {
                            event.accepted = true;
                            if (root.model)
                                root.model.reopenTapped(rowColumn.modelData.id);
                        }
                    }
                    FocusRing { spread: -1 }
                    Row {
                        id: line
                        x: 8
                        y: 8
                        width: parent.width - 16
                        spacing: 10
                        Column {
                            id: texts
                            // What the spacer and "Reopen" leave, with the row's two gaps:
                            // "Reopen" ends at the row's inset, inside its focus ring.
                            width: line.width - reopen.width - 8 - 2 * line.spacing
                            spacing: 4
                            PlainText {
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                text: rowColumn.modelData.title
                                color: Design.textPrimary
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Row {
                                spacing: 8
                                TabIcons {
                                    visible: rowColumn.modelData.tabs.hasIcons
                                    opacity: 0.7
                                    model: rowColumn.modelData.tabs
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                StyledText {
                                    size: Design.sizeSmall
                                    text: rowColumn.modelData.closedText
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                        }
                        Item { width: 8; height: 1 }
                        TolmButton {
                            id: reopen
                            objectName: "reopen:" + rowColumn.modelData.id
                            anchors.verticalCenter: parent.verticalCenter
                            kind: "plain"
                            small: true
                            text: root.model ? root.model.reopenText : ""
                            opacity: rowItem.showsReopen ? 1 : 0
                            // The row is the one stop for the keyboard.
                            activeFocusOnTab: false
                            // Appears at once; fades out over 0.12 s.
                            Behavior on opacity {
                                enabled: !rowItem.showsReopen && !Design.reduceMotion
                                NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
                            }
                            onClicked: if (root.model) root.model.reopenTapped(rowColumn.modelData.id)
                        }
                    }
                }
            }
        }
    }
}
