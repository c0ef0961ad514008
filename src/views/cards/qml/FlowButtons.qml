import QtQuick
import Vesk.Design
import Vesk.Views

// Choices as small buttons, three to a row (the rows and keys come from the model).
// A numbered choice also answers its Ctrl+digit while it is shown.
Column {
    id: root
    property var model
    spacing: 6
    Repeater {
        model: root.model ? root.model.rows : []
        Row {
            id: row
            required property var modelData
            spacing: 6
            Repeater {
                model: row.modelData
                TolmButton {
                    id: button
                    required property var modelData
                    objectName: "choice:" + modelData.id
                    kind: modelData.quiet ? "quiet" : "plain"
                    small: true
                    text: modelData.label
                    onClicked: root.model.choose(modelData.id)
                    Shortcut {
                        sequence: button.modelData.shortcut
                        enabled: button.modelData.shortcut.length > 0 && button.visible
                        onActivated: root.model.choose(button.modelData.id)
                    }
                }
            }
        }
    }
}
