import QtQuick
import Vesk.Design

// A small text in one of the three text styles (meta 11, small 13, body 15).
PlainText {
    property int size: Design.sizeBody
    readonly property var style: {
        Design.fontSetId; Design.dark; Design.highContrast;
        return Design.textStyle(size);
    }
    font.family: style.family
    font.pixelSize: style.pixelSize
    font.weight: style.weight
    font.letterSpacing: style.letterSpacing
    color: style.color
}
