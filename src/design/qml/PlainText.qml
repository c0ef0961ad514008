import QtQuick
import Vesk.Design

// The one text element for every outside text: never interpreted as markup.
Text {
    textFormat: Text.PlainText
    font.family: Design.textFamily
    font.pixelSize: Design.sizeSmall
    color: Design.textPrimary
    Accessible.name: text
}
