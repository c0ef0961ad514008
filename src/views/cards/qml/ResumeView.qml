import QtQuick
import Vesk.Design

// The resume card until its own view exists: its inputs under their final names, a
// line for the last missed place and the way to the quick note. Laid out with bindings
// only, so its height follows its texts at once.
Item {
    id: root
    objectName: "resumeView"
    property var brain
    property var threads
    property var state
    property var seeing
    property var actions
    property var account
    property string lastMissed
    property bool picking: false
    property var openTabs: null

    implicitWidth: 560
    implicitHeight: noteButton.y + noteButton.height + 16

    PlainText {
        id: heading
        x: 16
        y: 16
        width: root.width - 32
        text: "Pick up where you left off"
        font.pixelSize: Design.sizeSection
        font.weight: Font.DemiBold
    }
    PlainText {
        id: missed
        objectName: "lastMissed"
        x: 16
        y: heading.y + heading.height + 10
        width: root.width - 32
        visible: root.lastMissed.length > 0
        height: visible ? implicitHeight : 0
        wrapMode: Text.Wrap
        text: root.lastMissed
    }
    TolmButton {
        id: noteButton
        objectName: "noteButton"
        x: 16
        y: missed.y + missed.height + (missed.visible ? 10 : 0)
        text: "Quick note"
        onClicked: if (root.actions) root.actions.note()
    }
}
