import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design

// The help text of a view under the pointer: always plain text, never markup. Shown
// while `shown` is true and there is a text. It never gets wider than the window it
// shows in: a card is a small window of its own, and a longer text wraps instead of
// running past the card's edge.
ToolTip {
    id: tip
    property bool shown: false
    // The room inside the window, less the margins the tip keeps from its edges.
    readonly property real widest: label.Window.width > 0
        ? Math.max(0, label.Window.width - 2 * margins - leftPadding - rightPadding) : 0
    // Only inside a window: a view leaving its window (a card closed under the pointer)
    // still hears its pointer for a moment, and a tip has nowhere to open then.
    visible: shown && text.length > 0 && !!tip.parent && !!tip.parent.Window.window
    delay: 700
    padding: 6
    contentWidth: widest > 0 ? Math.min(label.implicitWidth, widest) : label.implicitWidth
    contentItem: PlainText {
        id: label
        text: tip.text
        wrapMode: Text.Wrap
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
