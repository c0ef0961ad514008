import QtQuick
import Vesk.Design

// A 6-digit code field: wide-spaced figures, no Return action. Every edit goes to the
// model, which writes back what it keeps.
FieldFrame {
    id: root
    property string text
    property real fieldWidth: 220
    property int pixelSize: 26
    property real tracking: 8
    property string placeholder: "000000"
    property string label: "6-digit code"
    signal edited(string text)
    readonly property alias input: input
    function takeFocus() { Qt.callLater(() => input.forceActiveFocus()); }

    TextInput {
        id: input
        activeFocusOnTab: true
        width: root.fieldWidth - 20
        height: Math.ceil(root.pixelSize * 1.35)
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        font.family: Design.figureFamily
        font.pixelSize: root.pixelSize
        font.weight: Font.DemiBold
        font.letterSpacing: root.tracking
        color: Design.textPrimary
        selectionColor: Design.accentSoft
        selectedTextColor: Design.textPrimary
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        clip: true
        Accessible.role: Accessible.EditableText
        Accessible.editable: true
        Accessible.name: root.label
        // What the model keeps replaces what was typed, also when the model's value
        // itself did not change (a letter typed after the digits).
        function sync() { if (input.text !== root.text) input.text = root.text; }
        Component.onCompleted: input.text = root.text
        onTextEdited: {
            root.edited(text);
            input.sync();
        }
        Connections {
            target: root
            function onTextChanged() { input.sync(); }
        }
        PlainText {
            anchors.fill: parent
            visible: input.text.length === 0
            text: root.placeholder
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: input.font
            color: Design.textTertiary
            opacity: 0.6
        }
    }
}
