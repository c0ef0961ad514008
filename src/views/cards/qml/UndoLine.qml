import QtQuick
import QtQuick.Layouts
import Vesk.Design

// The sentence of the undo offer (two lines at most) with "Undo"; empty without an offer.
RowLayout {
    id: root
    objectName: "undoLine"
    property var model
    // "Undo" pressed by key takes the line away: the keyboard goes to the control that
    // takes its place.
    readonly property bool keyboardGoesPast: true
    // Where a view sends the keyboard of what it offers to undo (a thread closed by key).
    readonly property string keyboardKey: "undoLine"
    visible: !!model && model.shown
    spacing: 8

    PlainText {
        objectName: "undoText"
        Layout.fillWidth: true
        text: root.model ? root.model.text : ""
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: 13
        color: Design.textPrimary
        // The offer answers what was just done ("… is closed."): it is said as it comes.
        Announces {
            text: root.model && root.model.shown ? root.model.text : ""
        }
    }
    Item { Layout.preferredWidth: 8 }
    LinkButton {
        objectName: "undoButton"
        text: root.model ? root.model.undoLabel : ""
        Accessible.name: root.model ? root.model.undoName : ""
        onClicked: if (root.model) root.model.undo()
    }
}
