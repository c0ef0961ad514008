import QtQuick
import Vesk.Design

// The time at the right end of a row; never cut or wrapped, it pushes the row instead.
PlainText {
    font.pixelSize: Design.sizeSmall
    font.weight: Font.Medium
    color: Design.textPrimary
    maximumLineCount: 1
    wrapMode: Text.NoWrap
}
