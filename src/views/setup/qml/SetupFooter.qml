import QtQuick
import Vesk.Design
import Vesk.Views

// The footer row: Back on the leading side, and on the trailing side the waiting line,
// the two answers of the skip question or the primary button, as the model decides.
Item {
    id: root
    objectName: "setupFooter"
    property var model
    readonly property var f: model.footer
    readonly property bool returnActs: f.returnKey && ((f.trailing === "primary" && f.enabled) || f.trailing === "skip")
    implicitHeight: 12 + Math.max(back.height, trailing.height) + 12
    height: implicitHeight

    // Where the keyboard goes as a page comes is the model's: the footer and its buttons
    // are the places it names ("footer", "back", "describe", "primary").
    readonly property string keyboardKey: "footer"

    TolmButton {
        id: back
        objectName: "backButton"
        readonly property string keyboardKey: "back"
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        visible: root.f.back
        kind: "quiet"
        icon: "back"
        text: ""
        Accessible.name: root.model.texts.back
        onClicked: root.model.goBack()
        PlainToolTip { text: root.model.texts.back; shown: back.hover }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        PlainText {
            objectName: "waitingLine"
            visible: root.f.trailing === "waiting"
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 8
            text: root.model.texts.waiting
            font.pixelSize: 13
            color: Design.textSecondary
        }
        TolmButton {
            objectName: "learnButton"
            visible: root.f.trailing === "skip"
            kind: "quiet"
            text: root.model.texts.learnAsIGo
            onClicked: root.model.learnAsIGo()
        }
        TolmButton {
            id: describe
            objectName: "describeButton"
            readonly property string keyboardKey: "describe"
            visible: root.f.trailing === "skip"
            kind: "primary"
            text: root.model.texts.describeMyWork
            onClicked: root.model.describeMyWork(describe.activeFocus)
        }
        TolmButton {
            id: primary
            objectName: "primaryButton"
            readonly property string keyboardKey: "primary"
            visible: root.f.trailing === "primary"
            kind: root.f.kind
            icon: root.f.icon
            text: root.f.title
            enabled: root.f.enabled
            onClicked: root.model.primaryAction(primary.activeFocus)
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.returnActs
        onActivated: root.model.pressReturn()
    }
}
