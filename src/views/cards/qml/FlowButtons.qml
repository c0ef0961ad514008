import QtQuick
import Vesk.Design
import Vesk.Views

// Choices as small buttons, three to a row (the rows and keys come from the model).
// A numbered choice also answers its Ctrl+digit while it is shown.
Column {
    id: root
    property var model
    readonly property string keyboardKey: "flowButtons"
    spacing: 6
    // A choice pressed by key that went with the list it changed: the keyboard goes to
    // the choice its model names.
    Connections {
        target: root.model
        function onKeyboardMoves(from, to) { Design.handKeyboard(root, from, to); }
    }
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
                    readonly property string keyboardKey: "choice:" + modelData.id
                    kind: modelData.quiet ? "quiet" : "plain"
                    small: true
                    // A long title is cut short with an ellipsis to fit the list's width,
                    // never by the card's edge; assistive tools still hear all of it.
                    text: fit.elidedText
                    Accessible.name: modelData.label
                    TextMetrics {
                        id: fit
                        font.family: Design.textFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        text: button.modelData.label
                        elide: Text.ElideRight
                        elideWidth: root.width > 0 ? Math.max(1, root.width - button.look.left - button.look.right) : 1e6
                    }
                    onClicked: root.model.choose(button.modelData.id)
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
