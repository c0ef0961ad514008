import QtQuick
import Vesk.Design
import Vesk.Views

// The AI chat apps, one row each: its icon and name, and "Show the name" until a name
// reader is taught for it, then what the reader reads. `showName(bundleID, name)` is
// the host's action.
Column {
    id: root
    property QtObject seeing: null
    property var apps: []
    property var showName: null
    spacing: 0

    AIChatRowsModel {
        id: rows
        seeing: root.seeing
        apps: root.apps
    }

    Repeater {
        model: rows.rows
        delegate: Column {
            id: entry
            required property var modelData
            required property int index
            width: root.width > 0 ? root.width : implicitWidth
            spacing: 0

            Item {
                visible: entry.index > 0
                width: entry.width
                height: 1
                Rectangle {
                    x: 12
                    width: parent.width - 24
                    height: 1
                    color: Design.line
                }
            }
            Item {
                objectName: "chatRow"
                width: entry.width
                implicitWidth: 12 + badge.width + 12 + nameColumn.implicitWidth + 8 + (button.visible ? button.implicitWidth : 0) + 12
                implicitHeight: Math.max(badge.height, nameColumn.implicitHeight, button.visible ? button.implicitHeight : 0) + 20
                height: implicitHeight

                AppBadge {
                    id: badge
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    bundleID: entry.modelData.bundleID
                    size: 26
                }
                Column {
                    id: nameColumn
                    x: badge.x + badge.width + 12
                    width: Math.max(0, (button.visible ? button.x - 8 : parent.width - 12) - x)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    PlainText {
                        width: Math.min(implicitWidth, parent.width)
                        text: entry.modelData.name
                        font.family: Design.textFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Design.textPrimary
                        elide: Text.ElideRight
                    }
                    Row {
                        objectName: "readsLine"
                        visible: entry.modelData.taught
                        spacing: 6
                        width: parent.width
                        IconImage {
                            id: check
                            name: "check"
                            size: 13
                            tint: Design.accent
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        PlainText {
                            objectName: "readsText"
                            width: Math.min(implicitWidth, parent.width - check.width - 6)
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.reads
                            font.pixelSize: 13
                            color: Design.accent
                            maximumLineCount: 1
                            elide: Text.ElideMiddle
                        }
                    }
                }
                TolmButton {
                    id: button
                    objectName: "showNameButton"
                    visible: !entry.modelData.taught
                    x: parent.width - 12 - width
                    width: implicitWidth
                    height: implicitHeight
                    anchors.verticalCenter: parent.verticalCenter
                    kind: "plain"
                    small: true
                    text: "Show the name"
                    onClicked: {
                        if (root.showName)
                            root.showName(entry.modelData.bundleID, entry.modelData.name);
                    }
                }
            }
        }
    }
}
