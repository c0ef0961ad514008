import QtQuick
import Vesk.Design

// The skip question on the last step; its two answers are in the footer.
Column {
    id: root
    property var model
    width: parent ? parent.width : 0
    spacing: 10

    Reveal {
        index: 0
        width: root.width
        PageTitle { width: root.width; text: root.model.texts.skipTitle }
    }
    // The question is said as it comes, the keyboard on its first answer.
    Announces { text: root.model.texts.skipTitle + " " + root.model.texts.skipBody }
    Reveal {
        index: 1
        width: root.width
        PlainText {
            width: root.width
            text: root.model.texts.skipBody
            font.pixelSize: 15
            color: Design.textSecondary
            wrapMode: Text.Wrap
        }
    }
}
