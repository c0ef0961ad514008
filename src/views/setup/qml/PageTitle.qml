import QtQuick
import Vesk.Design

// A page's title: display font, 20, semibold, section tracking; a heading.
PlainText {
    font.family: Design.displayFamily
    font.pixelSize: 20
    font.weight: Font.DemiBold
    font.letterSpacing: Design.tracking(20)
    color: Design.textPrimary
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Heading
    // It takes the keyboard when its page comes by the footer's button.
    Accessible.focusable: true
}
