import QtQuick
import Vesk.Design

// A tag and a text on one line, aligned on the first baseline; the text wraps up to
// three lines beside the tag.
Item {
    id: root
    property string tag
    property string text
    implicitWidth: wordsTag.implicitWidth + 8 + body.implicitWidth
    implicitHeight: Math.max(wordsTag.y + wordsTag.height, body.y + body.height)
    WordsTag {
        id: wordsTag
        tag: root.tag
        // The tag's baseline meets the first line's.
        y: Math.max(0, body.baselineOffset - wordsTag.baselineOffset)
    }
    PlainText {
        id: body
        x: wordsTag.width + 8
        y: Math.max(0, wordsTag.baselineOffset - baselineOffset)
        width: root.width > 0 ? root.width - x : implicitWidth
        text: root.text
        font.pixelSize: Design.sizeSmall
        font.weight: Font.Medium
        color: Design.textPrimary
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
}
