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
        // The set's mono face, else its text face with digits of one width ("Figures"),
        // as the code fields: the times line up in the list and in the box.
        font.family: Design.figureFamily
        font.pixelSize: 13
        Accessible.name: root.label
        // Heard as a spin button: its time, and each time Up, Down or the list moves to.
        readonly property bool readsAsSpinButton: true
        // As a spin button's, Up goes to the later time and Down to the earlier one; the
        // open list keeps its own keys.
        Keys.onUpPressed: (event) => { event.accepted = !box.popup.visible; if (event.accepted) box.incrementCurrentIndex(); }
        Keys.onDownPressed: (event) => { event.accepted = !box.popup.visible; if (event.accepted) box.decrementCurrentIndex(); }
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
        // The shown time as a plain text hidden from assistive tools: the picker says it
        // itself. (The style's own text field told a screen reader of each change as
        // typing, and the reader then followed that field instead of the picker.)
        contentItem: PlainText {
            leftPadding: box.mirrored ? 1 : 12
            rightPadding: box.mirrored ? 12 : 1
            topPadding: 6 - box.padding
            bottomPadding: 6 - box.padding
            text: box.displayText
            font: box.font
            color: box.palette.buttonText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        background: Rectangle {
            implicitWidth: 96
            implicitHeight: 32
            radius: 6
            color: Design.surfaceRaised
            border.width: 1
            border.color: box.visualFocus ? Design.textTertiary : Design.line
        }
        // The list's entries in the box's own font: the pop-up does not take it by itself.
        delegate: ItemDelegate {
            required property int index
            required property string modelData
            objectName: "timeChoice"
            width: ListView.view ? ListView.view.width : implicitWidth
            text: modelData
            font.family: box.font.family
            font.pixelSize: box.font.pixelSize
            font.weight: box.currentIndex === index ? Font.DemiBold : Font.Normal
            palette.text: box.palette.text
            palette.highlightedText: box.palette.highlightedText
            highlighted: box.highlightedIndex === index
            hoverEnabled: box.hoverEnabled
        }
        // The ring every control draws when it has the keyboard, round the box.
        FocusRing { cornerRadius: 6 }
        onActivated: (index) => root.chosen(root.times[index])
    }
}
