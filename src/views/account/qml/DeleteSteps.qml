import QtQuick
import Vesk.Design

// The account deletion: the entry button, then the explain and code steps in its place.
Column {
    id: root
    property var model
    spacing: 14

    // Where each step's buttons send the keyboard is the model's (keys "deleteEntry",
    // "deleteSteps", "explainStep", "explainCancel", "deleteResend", "codeCancel").
    readonly property string keyboardKey: "deleteSteps"

    TolmButton {
        id: entry
        readonly property string keyboardKey: "deleteEntry"
        visible: root.model.deleting === ""
        x: -9
        kind: "quiet"
        small: true
        text: root.model.texts.deleteEntry
        onClicked: root.model.startDeleting()
    }
    Bezel {
        id: stepPanel
        objectName: "deleteStepPanel"
        visible: root.model.deleting === "explain" || root.model.deleting === "code"
        lifted: false
        width: root.width
        // Only the explain step comes with a motion; the code step follows at once.
        Appear { target: stepPanel; shown: root.model.deleting === "explain" }
        Item {
            width: root.width - 8
            height: (root.model.deleting === "code" ? codeStep.implicitHeight : explainStep.implicitHeight) + 28

            Column {
                id: explainStep
                readonly property string keyboardKey: "explainStep"
                visible: root.model.deleting === "explain"
                x: 16; y: 14
                width: parent.width - 32
                spacing: 10
                PlainText {
                    text: root.model.texts.deleteTitle
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Design.textPrimary
                }
                RunsText {
                    width: parent.width
                    color: Design.textPrimary
                    runs: root.model.texts.goesRuns
                }
                RunsText {
                    width: parent.width
                    color: Design.textPrimary
                    runs: root.model.texts.staysRuns
                }
                Row {
                    spacing: 8
                    TolmButton {
                        id: explainCancel
                        readonly property string keyboardKey: "explainCancel"
                        kind: "quiet"
                        small: true
                        text: root.model.texts.cancel
                        onClicked: root.model.cancelDeleting()
                    }
                    TolmButton {
                        id: continueButton
                        kind: "primary"
                        small: true
                        text: root.model.texts["continue"]
                        onClicked: root.model.continueDeleting()
                    }
                }
            }

            Column {
                id: codeStep
                visible: root.model.deleting === "code"
                x: 16; y: 14
                width: parent.width - 32
                spacing: 10
                RunsText {
                    visible: root.model.deleteHasAddress
                    width: parent.width
                    color: Design.textPrimary
                    runs: root.model.deleteCodeRuns
                }
                PlainText {
                    visible: !root.model.deleteHasAddress
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.model.texts.noAddress
                    font.pixelSize: 13
                    color: Design.textPrimary
                }
                CodeField {
                    id: codeField
                    visible: root.model.deleteHasAddress
                    fieldWidth: 190
                    pixelSize: 22
                    tracking: 6
                    text: root.model.deleteCode
                    placeholder: root.model.texts.codePlaceholder
                    label: root.model.texts.codeLabel
                    onEdited: (text) => root.model.deleteCodeChanged(text)
                }
                ProblemLine { width: parent.width; text: root.model.problemText }
                ResendButton {
                    readonly property string keyboardKey: "deleteResend"
                    visible: root.model.deleteHasAddress
                    x: -9
                    model: root.model.deleteResend
                }
                Row {
                    spacing: 8
                    TolmButton {
                        id: codeCancel
                        readonly property string keyboardKey: "codeCancel"
                        kind: "quiet"
                        small: true
                        text: root.model.texts.cancel
                        onClicked: root.model.cancelDeleting()
                    }
                    TolmButton {
                        kind: "primary"
                        small: true
                        text: root.model.deleteLabel
                        enabled: root.model.deleteEnabled
                        onClicked: root.model.deleteAccount()
                    }
                }
            }
        }
    }
}
