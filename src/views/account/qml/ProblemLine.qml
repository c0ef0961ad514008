import QtQuick
import Vesk.Design

// An account error in words, with a warning mark; nothing, and no space, without one.
Row {
    id: root
    property string text
    visible: text.length > 0
    spacing: 7
    IconImage {
        name: "warning"
        size: 13
        tint: Design.textPrimary
        y: Math.max(0, (label.font.pixelSize * 1.3 - height) / 2)
    }
    PlainText {
        id: label
        text: root.text
        width: root.width > 0 ? root.width - 20 : implicitWidth
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Design.textPrimary
    }
}
