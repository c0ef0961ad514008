import QtQuick
import Vesk.Design

// An inline confirmation: a quiet Cancel, then a primary button named after the action.
Row {
    id: root
    property string title
    property string cancelText: "Cancel"
    signal cancelled()
    signal confirmed()
    spacing: 8
    TolmButton { kind: "quiet"; small: true; text: root.cancelText; onClicked: root.cancelled() }
    TolmButton { kind: "primary"; small: true; text: root.title; onClicked: root.confirmed() }
}
