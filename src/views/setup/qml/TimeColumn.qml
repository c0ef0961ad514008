import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design

// A time picker under its label. A stored time that is not among the choices shows no
// chosen entry; only the user's own choice is reported.
Column {
    id: root
    property string label
    property var times: []
    property string value
    signal chosen(string time)
    spacing: 6

    StyledText {
        size: Design.sizeMeta
        text: root.label
    }
    ComboBox {
        id: box
        objectName: "picker"
        model: root.times
        currentIndex: root.times.indexOf(root.value)
        displayText: currentIndex >= 0 ? currentText : ""
        implicitWidth: 96
        font.family: Design.hasMonoFamily ? Design.figureFamily : Design.textFamily
        font.pixelSize: 13
        Accessible.name: root.label
        // The platform's pop-up in the program's colours.
        palette.button: Design.surfaceRaised
        palette.buttonText: Design.textPrimary
        palette.text: Design.textPrimary
        palette.dark: Design.textSecondary
        palette.mid: Design.line
        palette.window: Design.surfaceRaised
        palette.base: Design.surfaceRaised
        palette.highlight: Design.accentSoft
        palette.highlightedText: Design.textPrimary
        palette.light: Design.surfaceRaised
        background: Rectangle {
            implicitWidth: 96
            implicitHeight: 32
            radius: 6
            color: Design.surfaceRaised
            border.width: 1
            border.color: box.visualFocus ? Design.textTertiary : Design.line
        }
        onActivated: (index) => root.chosen(root.times[index])
    }
}
