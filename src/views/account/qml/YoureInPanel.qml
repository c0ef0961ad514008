import QtQuick
import Vesk.Design

// The setup's signed-in panel: the name to be called by, and who is signed in.
Column {
    id: root
    property var model
    spacing: 14
    Component.onCompleted: root.model.appeared()

    PlainText {
        text: root.model.texts.title
        font.family: Design.displayFamily
        font.pixelSize: 20
        font.weight: Font.DemiBold
        font.letterSpacing: Design.tracking(20)
        color: Design.textPrimary
        Accessible.role: Accessible.Heading
    }
    FieldFrame {
        id: frame
        width: Math.min(280, root.width)
        TextInput {
            id: field
            activeFocusOnTab: true
            width: frame.width - 20
            height: Math.ceil(font.pixelSize * 1.4)
            verticalAlignment: TextInput.AlignVCenter
            text: root.model.name
            onTextEdited: root.model.name = text
            font.family: Design.textFamily
            font.pixelSize: 15
            color: Design.textPrimary
            selectionColor: Design.accentSoft
            selectedTextColor: Design.textPrimary
            clip: true
            Accessible.role: Accessible.EditableText
            Accessible.editable: true
            Accessible.name: root.model.texts.namePrompt
            // Return is the field's own, before any shortcut of the window.
            Keys.onShortcutOverride: (event) => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            Keys.onReturnPressed: root.model.saveName()
            Keys.onEnterPressed: root.model.saveName()
            PlainText {
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text.length === 0
                text: root.model.texts.namePrompt
                font: field.font
                color: Design.textTertiary
            }
        }
    }
    Flow {
        width: root.width
        spacing: 6
        PlainText {
            height: differentButton.height
            verticalAlignment: Text.AlignVCenter
            text: root.model.signedInAs
            font.pixelSize: 13
            color: Design.textSecondary
        }
        TolmButton {
            id: differentButton
            kind: "quiet"
            small: true
            text: root.model.texts.differentAccount
            onClicked: root.model.useDifferentAccount()
        }
    }
}
