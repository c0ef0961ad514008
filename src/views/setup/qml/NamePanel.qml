import QtQuick
import Vesk.Design

// The account step without a backend: only the name the program calls the user by,
// kept on this computer. Return in the field goes on like the footer's button.
Column {
    id: root
    property var panel // the setup's model
    signal submitted()
    spacing: 14

    PageTitle {
        width: root.width
        text: root.panel.texts.nameTitle
    }
    FieldFrame {
        id: frame
        width: Math.min(280, root.width)
        TextInput {
            id: field
            activeFocusOnTab: true
            objectName: "nameField"
            width: frame.width - 20
            height: Math.ceil(font.pixelSize * 1.4)
            verticalAlignment: TextInput.AlignVCenter
            text: root.panel.name
            onTextEdited: root.panel.name = text
            font.family: Design.textFamily
            font.pixelSize: 15
            color: Design.textPrimary
            selectionColor: Design.accentSoft
            selectedTextColor: Design.textPrimary
            clip: true
            focus: true
            Accessible.role: Accessible.EditableText
            Accessible.editable: true
            Accessible.name: root.panel.texts.namePrompt
            Keys.onShortcutOverride: (event) => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            Keys.onReturnPressed: root.submitted()
            Keys.onEnterPressed: root.submitted()
            PlainText {
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text.length === 0
                text: root.panel.texts.namePrompt
                font: field.font
                color: Design.textTertiary
            }
        }
    }
    Component.onCompleted: Qt.callLater(() => { if (field) field.forceActiveFocus(); })
}
