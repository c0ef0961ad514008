import QtQuick
import Vesk.Design

// The left column of the Home window: the wordmark, the five tab rows, then at the
// bottom the feedback link, the update pill, the looking switch and the account item.
// Everything it shows and does comes from the root model.
Item {
    id: root
    property var model
    // Slots filled by the views of other parts of the window once they exist.
    property Component feedbackLink: null
    property Component lookingSwitch: null

    Column {
        id: upper
        x: 12
        y: 12
        width: root.width - 24
        spacing: 2
        Item {
            width: upper.width
            height: 40 + wordmark.implicitHeight + 20
            Text {
                id: wordmark
                x: 8
                y: 40
                text: root.model ? root.model.wordmark : ""
                textFormat: Text.PlainText
                font.family: Design.displayFamily
                font.pixelSize: Design.sizeSection
                font.weight: Font.Bold
                font.letterSpacing: { Design.fontSetId; return Design.tracking(Design.sizeSection); }
                color: Design.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Repeater {
            model: root.model ? root.model.tabRows : []
            delegate: Column {
                required property var modelData
                required property int index
                width: upper.width
                HomeTabRow {
                    objectName: "tabRow" + index
                    width: upper.width
                    label: modelData.label
                    icon: modelData.icon
                    help: modelData.help
                    selected: modelData.selected
                    onClicked: root.model.selectTab(index)
                }
                // A gap after "Your days".
                Item { width: 1; height: index === 1 ? 12 : 0 }
            }
        }
    }

    Column {
        id: bottom
        x: 12
        width: root.width - 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        spacing: 2
        Loader {
            active: root.feedbackLink !== null && root.model && !root.model.narrow
            visible: active
            x: 17
            sourceComponent: root.feedbackLink
            height: item ? item.implicitHeight + 4 : 0
        }
        UpdatePill {
            objectName: "updatePill"
            visible: root.model ? root.model.pill !== null && root.model.pill !== undefined : false
            width: bottom.width
            height: visible ? implicitHeight : 0
            pill: root.model ? root.model.pill : null
            onClicked: root.model.pillClicked()
        }
        Item {
            width: bottom.width
            height: switchLoader.height + 16
            Loader {
                id: switchLoader
                x: 10
                y: 8
                width: bottom.width - 20
                sourceComponent: root.lookingSwitch !== null ? root.lookingSwitch : standInSwitch
            }
        }
        Column {
            visible: root.model ? root.model.accountItem !== null && root.model.accountItem !== undefined : false
            width: bottom.width
            height: visible ? implicitHeight : 0
            Rectangle { width: bottom.width; height: 1; color: Design.line }
            Item { width: 1; height: 6 }
            AccountItem {
                objectName: "accountItem"
                width: bottom.width
                item: root.model ? root.model.accountItem : null
                onClicked: root.model.accountClicked()
            }
        }
    }

    // Stands in for the shared looking switch until it is merged: the same fields,
    // the label chosen the same way, drawn with the plain switch.
    Component {
        id: standInSwitch
        Item {
            readonly property var fields: root.model ? root.model.lookingSwitch : ({})
            readonly property string label: fields.on ? "Vesk is on"
                : (fields.offHoursLabel ? fields.offHoursLabel : (fields.pausedLabel ? fields.pausedLabel : "Paused"))
            implicitHeight: Math.max(toggle.height, text.implicitHeight)
            height: implicitHeight
            PlainText {
                id: text
                visible: fields.labelled === true
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - toggle.width - 8)
                text: parent.label
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Design.textSecondary
            }
            TolmSwitch {
                id: toggle
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                small: true
                checked: fields.on === true
                text: "Vesk is on"
                onToggled: root.model.switchClicked()
            }
        }
    }
}
