import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design

// The help text of a view under the pointer: always plain text, never markup. Shown
// while `shown` is true and there is a text.
ToolTip {
    id: tip
    property bool shown: false
    visible: shown && text.length > 0
    delay: 700
    padding: 6
    contentItem: PlainText {
        text: tip.text
        font.pixelSize: Design.sizeMeta + 1
        color: Design.textPrimary
    }
    background: Rectangle {
        color: Design.surface
        radius: 6
        border.width: 1
        border.color: Design.line
    }
}
