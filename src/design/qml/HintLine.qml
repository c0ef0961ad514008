import QtQuick
import Vesk.Design

// A short hint with an info icon; the text wraps rather than being cut.
Row {
    id: root
    property string text
    spacing: 6
    IconImage {
        id: mark
        name: "info"
        size: 13
        tint: Design.textTertiary
        // Centre the icon on the first line of text.
        y: Math.max(0, (label.lineHeight0 - height) / 2)
    }
    PlainText {
        id: label
        readonly property real lineHeight0: font.pixelSize * 1.3
        text: root.text
        width: root.width > 0 ? root.width - mark.width - root.spacing : implicitWidth
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Design.textSecondary
    }
}
