import QtQuick
import Vesk.Design

// The quick note until its own view exists: the text field over the note's model and
// the two actions. Laid out with bindings only.
Item {
    id: root
    objectName: "noteView"
    property var brain
    property var threads
    property var model

    implicitWidth: 480
    implicitHeight: cancelButton.y + cancelButton.height + 16

    Component.onCompleted: if (model) model.prepare()

    FieldFrame {
        id: field
        x: 16
        y: 16
        width: root.width - 32
        height: Math.max(80, noteText.contentHeight + 16)
        TextEdit {
            id: noteText
            objectName: "noteText"
            anchors.fill: parent
            anchors.margins: 8
            focus: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font.family: Design.textFamily
            font.pixelSize: Design.sizeBody
            color: Design.textPrimary
            text: root.model ? root.model.text : ""
            onTextChanged: if (root.model && root.model.text !== text) root.model.text = text
        }
    }
    TolmButton {
        id: cancelButton
        objectName: "cancelButton"
        x: 16
        y: field.y + field.height + 10
        text: "Cancel"
        onClicked: if (root.model) root.model.cancel()
    }
    TolmButton {
        objectName: "saveButton"
        x: cancelButton.x + cancelButton.width + 8
        y: cancelButton.y
        kind: "primary"
        text: "Save"
        onClicked: if (root.model) root.model.commit()
    }
}
