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
            // By count: choosing a tab changes the rows' texts, not the rows, so the row
            // that has the keyboard keeps it.
            model: root.model ? root.model.tabRows.length : 0
            delegate: Column {
                required property int index
                readonly property var modelData: root.model.tabRows[index]
                width: upper.width
                HomeTabRow {
                    objectName: "tabRow" + index
                    readonly property string keyboardKey: "tab:" + index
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
            LookingSwitch {
                id: switchLoader
                objectName: "sidebarSwitch"
                // Padded 10 at the sides; the trailing padding gives way to a label that
                // then fits on one line beside the switch (a pause since this morning). A
                // label too long even for that (a pause since another day) takes the
                // whole column and keeps its one line in letters as much smaller as it
                // needs.
                readonly property real padded: bottom.width - 20
                readonly property bool fits: oneLineWidth <= bottom.width - 10
                x: fits ? 10 : 0
                y: 8
                width: !fits ? bottom.width : oneLineWidth > padded ? oneLineWidth : padded
                model: root.model ? root.model.lookingSwitchModel : null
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
}
