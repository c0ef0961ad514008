import QtQuick
import Vesk.Design

// The e-mail change in two steps on a muted plate; the step follows the model.
Rectangle {
    id: root
    property var model
    implicitHeight: (model.step === 2 ? stepTwo.implicitHeight : stepOne.implicitHeight) + 24
    radius: 8
    color: Design.surfaceInset
    Keys.onEscapePressed: root.model.cancel()

    function takeFocus() {
        if (root.model.step === 2)
            codeField.takeFocus();
        else
            Qt.callLater(() => addressInput.forceActiveFocus());
    }
    Connections {
        target: root.model
        function onFocusRequested() { root.takeFocus(); }
    }
    Component.onCompleted: takeFocus()

    Column {
        id: stepOne
        visible: root.model.step === 1
        x: 12; y: 12
        width: root.width - 24
        spacing: 10
        FieldFrame {
            id: addressFrame
            width: Math.min(320, parent.width)
            focused: addressInput.activeFocus
            TextInput {
                id: addressInput
                activeFocusOnTab: true
                width: addressFrame.width - 20
                height: Math.ceil(font.pixelSize * 1.4)
                verticalAlignment: TextInput.AlignVCenter
                text: root.model.address
                onTextEdited: root.model.address = text
                font.family: Design.textFamily
                font.pixelSize: 15
                color: Design.textPrimary
                selectionColor: Design.accentSoft
                selectedTextColor: Design.textPrimary
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                clip: true
                Accessible.role: Accessible.EditableText
                Accessible.editable: true
                Accessible.name: root.model.texts.addressLabel
                Keys.onShortcutOverride: (event) => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                Keys.onReturnPressed: root.model.send()
                Keys.onEnterPressed: root.model.send()
                Keys.onEscapePressed: root.model.cancel()
                PlainText {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: addressInput.text.length === 0
                    text: root.model.texts.addressPlaceholder
                    font: addressInput.font
                    color: Design.textTertiary
                }
            }
        }
        TolmButton {
            visible: root.model.suggestion.length > 0
            kind: "quiet"
            small: true
            text: root.model.suggestionLabel
            onClicked: root.model.acceptSuggestion()
        }
        ProblemLine { width: parent.width; text: root.model.problemText }
        Row {
            spacing: 8
            TolmButton {
                kind: "primary"
                small: true
                text: root.model.sendLabel
                enabled: root.model.sendEnabled
                onClicked: root.model.send()
            }
            TolmButton { kind: "quiet"; small: true; text: root.model.texts.cancel; onClicked: root.model.cancel() }
        }
    }

    Column {
        id: stepTwo
        visible: root.model.step === 2
        x: 12; y: 12
        width: root.width - 24
        spacing: 10
        PlainText {
            width: parent.width
            wrapMode: Text.Wrap
            text: root.model.message
            font.pixelSize: 13
            color: Design.textPrimary
        }
        CodeField {
            id: codeField
            fieldWidth: 190
            pixelSize: 22
            tracking: 6
            focused: codeField.input.activeFocus
            text: root.model.code
            placeholder: root.model.texts.codePlaceholder
            label: root.model.texts.codeLabel
            onEdited: (text) => root.model.codeChanged(text)
            Keys.onEscapePressed: root.model.cancel()
        }
        PlainText {
            visible: root.model.busy
            text: root.model.texts.checking
            font.pixelSize: 13
            color: Design.textSecondary
        }
        ProblemLine { width: parent.width; text: root.model.problemText }
        Row {
            spacing: 8
            ResendButton { model: root.model.resend }
            TolmButton { kind: "quiet"; small: true; text: root.model.texts.cancel; onClicked: root.model.cancel() }
        }
    }
}
