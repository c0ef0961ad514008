import QtQuick
import Vesk.Design

// An inline confirmation: a quiet Cancel, then a primary button named after the action.
Row {
    id: root
    property string title
    property string cancelText: "Cancel"
    // Where a view sends the keyboard: the row (`keyboardKey`), and its first button,
    // keyed `keyPrefix` and "Cancel" ("thisMacCancel").
    property string keyboardKey: ""
    property string keyPrefix: ""
    signal cancelled()
    signal confirmed()
    spacing: 8
    TolmButton {
        readonly property string keyboardKey: root.keyPrefix.length > 0 ? root.keyPrefix + "Cancel" : ""
        kind: "quiet"
        small: true
        text: root.cancelText
        onClicked: root.cancelled()
    }
    TolmButton { kind: "primary"; small: true; text: root.title; onClicked: root.confirmed() }
}
