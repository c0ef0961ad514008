import QtQuick
import Vesk.Design

// The sites Vesk never notes, each with a remove button, and the field that adds one.
BezelPanel {
    id: root
    property var model

    Column {
        id: rows
        width: root.width - 8
        Repeater {
            id: siteRows
            model: root.model.skippedSites
            Item {
                id: row
                required property string modelData
                required property int index
                objectName: "site-" + modelData
                readonly property string keyboardKey: "site:" + modelData
                width: rows.width
                height: Math.max(site.height, remove.height) + 12
                PlainText {
                    id: site
                    objectName: "siteText"
                    x: 10
                    width: Math.max(0, remove.x - 8 - x)
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: row.modelData
                    font.weight: Font.Medium
                }
                QuietIconButton {
                    id: remove
                    objectName: "remove"
                    x: row.width - 10 - width
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "close"
                    help: root.model.removeText
                    label: root.model.removeSiteLabel(row.modelData)
                    onClicked: root.model.removeSkipSite(row.modelData)
                }
            }
        }
        Item {
            id: addRow
            objectName: "addSite"
            width: rows.width
            height: Math.max(field.height, add.height) + 16
            TextInput {
                id: field
                activeFocusOnTab: true
                objectName: "siteField"
                readonly property string keyboardKey: "siteField"
                x: 10
                width: Math.max(0, add.x - 8 - x)
                height: Math.ceil(font.pixelSize * 1.4)
                anchors.verticalCenter: parent.verticalCenter
                verticalAlignment: TextInput.AlignVCenter
                text: root.model.newSite
                onTextEdited: root.model.newSite = text
                font.family: Design.textFamily
                font.pixelSize: Design.sizeSmall
                color: Design.textPrimary
                selectionColor: Design.accentSoft
                selectedTextColor: Design.textPrimary
                clip: true
                Accessible.role: Accessible.EditableText
                Accessible.editable: true
                Accessible.name: root.model.siteFieldLabel
                Keys.onReturnPressed: root.model.normaliseSkipSite()
                Keys.onEnterPressed: root.model.normaliseSkipSite()
                PlainText {
                    objectName: "placeholder"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    elide: Text.ElideRight
                    visible: field.text.length === 0
                    text: root.model.sitePlaceholder
                    font: field.font
                    color: Design.textTertiary
                }
            }
            TolmButton {
                id: add
                objectName: "add"
                x: addRow.width - 10 - width
                anchors.verticalCenter: parent.verticalCenter
                kind: "plain"
                small: true
                text: root.model.addText
                enabled: root.model.canAddSite
                onClicked: root.model.normaliseSkipSite()
            }
        }
    }
}
