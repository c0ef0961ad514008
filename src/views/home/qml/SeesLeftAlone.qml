import QtQuick
import Vesk.Design

// The tabs the user said are not work: the newest five (or all of them), each with
// "Remove", and "See all" / "Show fewer" when there are more than five.
BezelPanel {
    id: root
    property var model

    Column {
        id: rows
        width: root.width - 8
        Repeater {
            id: leftAloneRows
            model: root.model.leftAloneRows
            Item {
                id: row
                required property var modelData
                required property int index
                objectName: "leftAloneRow-" + index
                readonly property string keyboardKey: "leftAlone:" + index
                width: rows.width
                height: Math.max(badge.height, label.height, remove.height) + 10

                AppBadge {
                    id: badge
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    bundleID: row.modelData.bundleID
                    size: 16
                }
                PlainText {
                    id: label
                    objectName: "label"
                    x: badge.x + badge.width + 10
                    width: Math.max(0, remove.x - 8 - x)
                    anchors.verticalCenter: parent.verticalCenter
                    maximumLineCount: 1
                    elide: Text.ElideMiddle
                    text: row.modelData.label
                }
                TolmButton {
                    id: remove
                    objectName: "remove"
                    x: row.width - 10 - width
                    anchors.verticalCenter: parent.verticalCenter
                    kind: "quiet"
                    small: true
                    text: root.model.removeText
                    spokenName: row.modelData.removeName
                    onClicked: root.model.removeLeftAloneAt(row.index)
                }
            }
        }
        Item {
            visible: root.model.leftAloneButton.length > 0
            width: rows.width
            height: more.height
            TolmButton {
                id: more
                objectName: "seeAll"
                x: 4
                kind: "quiet"
                small: true
                text: root.model.leftAloneButton
                expandable: true
                expanded: root.model.allLeftAlone
                onClicked: root.model.toggleAllLeftAlone()
            }
        }
    }
}
