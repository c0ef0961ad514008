import QtQuick
import Vesk.Design

// The account deletion: the entry button, then the explain and code steps in its place.
Column {
    id: root
    property var model
    spacing: 14

    // A step's button pressed while it has the keyboard takes the user to the step that
    // takes its place, and the keyboard goes with them: to the explain step's first
    // button, to the code step's first control after its code field (which takes no
    // focus by itself; Shift+Tab reaches it), or back to the entry after "Cancel".
    // Left to itself, it would fall to the nearest control above the steps.
    property bool handOn: false
    function press(control, action) {
        root.handOn = control.activeFocus;
        action();
    }
    readonly property string step: root.model.deleting
    onStepChanged: {
        if (!root.handOn)
            return;
        root.handOn = false;
        // The step's controls show on this turn; the keyboard goes to one after.
        Qt.callLater(root.giveKeyboard);
    }
    function giveKeyboard() {
        if (root.step === "") {
            entry.forceActiveFocus(Qt.OtherFocusReason);
        } else if (root.step === "explain") {
            explainCancel.forceActiveFocus(Qt.OtherFocusReason);
        } else if (root.step === "code") {
            let next = codeField.visible ? codeField.input.nextItemInFocusChain(true) : null;
            let inStep = false;
            for (let i = next; i && !inStep; i = i.parent)
                inStep = i === codeStep;
            (inStep ? next : codeCancel).forceActiveFocus(Qt.OtherFocusReason);
        }
    }

    TolmButton {
        id: entry
        visible: root.model.deleting === ""
        x: -9
        kind: "quiet"
        small: true
        text: root.model.texts.deleteEntry
        onClicked: root.press(entry, () => root.model.startDeleting())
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
                        kind: "quiet"
                        small: true
                        text: root.model.texts.cancel
                        onClicked: root.press(explainCancel, () => root.model.cancelDeleting())
                    }
                    TolmButton {
                        id: continueButton
                        kind: "primary"
                        small: true
                        text: root.model.texts["continue"]
                        onClicked: root.press(continueButton, () => root.model.continueDeleting())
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
                ResendButton { visible: root.model.deleteHasAddress; x: -9; model: root.model.deleteResend }
                Row {
                    spacing: 8
                    TolmButton {
                        id: codeCancel
                        kind: "quiet"
                        small: true
                        text: root.model.texts.cancel
                        onClicked: root.press(codeCancel, () => root.model.cancelDeleting())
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
