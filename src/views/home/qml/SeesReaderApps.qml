import QtQuick
import Vesk.Design

// The apps that don't say what's open: one row per app, with its badge, its name and
// what Vesk remembers of it, and the buttons to point at the title, switch the reader
// and stop it. Rows, texts and order come from the model.
BezelPanel {
    id: root
    property var model

    Column {
        id: rows
        width: root.width - 8
        Repeater {
            model: root.model.readerRows
            Item {
                id: row
                required property var modelData
                objectName: "readerRow-" + modelData.bundleID
                readonly property string keyboardKey: "reader:" + modelData.bundleID
                width: rows.width
                height: Math.max(badge.height, texts.height, controls.height) + 18

                AppBadge {
                    id: badge
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    bundleID: row.modelData.bundleID
                    size: 26
                }
                Column {
                    id: texts
                    x: badge.x + badge.width + 12
                    width: Math.max(0, controls.x - 8 - x)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    PlainText {
                        objectName: "name"
                        width: texts.width
                        elide: Text.ElideRight
                        text: row.modelData.name
                        font.weight: Font.DemiBold
                    }
                    PlainText {
                        objectName: "subtitle"
                        width: texts.width
                        maximumLineCount: 1
                        elide: Text.ElideMiddle
                        text: row.modelData.subtitle
                        color: Design.textSecondary
                    }
                }
                Row {
                    id: controls
                    x: row.width - 10 - width
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    TolmButton {
                        id: point
                        objectName: "point"
                        anchors.verticalCenter: parent.verticalCenter
                        kind: row.modelData.taught ? "quiet" : "plain"
                        small: true
                        text: row.modelData.pointLabel
                        spokenName: row.modelData.pointName
                        onClicked: root.model.showName(row.modelData.bundleID)
                        PlainToolTip { text: row.modelData.taught ? "" : root.model.pointHelp; shown: point.hover }
                    }
                    TolmSwitch {
                        id: remember
                        objectName: "remember"
                        visible: row.modelData.taught
                        anchors.verticalCenter: parent.verticalCenter
                        checked: row.modelData.on
                        text: row.modelData.switchLabel
                        onToggled: root.model.setReaderOn(!row.modelData.on, row.modelData.bundleID)
                        HoverHandler { id: switchHover }
                        PlainToolTip { text: root.model.switchHelp; shown: switchHover.hovered }
                    }
                    QuietIconButton {
                        objectName: "stop"
                        visible: row.modelData.taught
                        anchors.verticalCenter: parent.verticalCenter
                        icon: "close"
                        help: root.model.stopHelp
                        label: row.modelData.stopName
                        onClicked: root.model.stopReader(row.modelData.bundleID)
                    }
                }
            }
        }
    }
}
