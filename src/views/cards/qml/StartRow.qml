import QtQuick
import Vesk.Design
import Vesk.Views

// One row of "Also open" or "Also today": the shared other-thread row (a click picks
// the thread up; its tab icons unfold its tabs under it), and in the morning its note.
// `thread` is a StartThread.
Column {
    id: root
    objectName: "startRow"
    property var thread
    spacing: 0

    // Held in a plain item without a width of its own: in the card's layout the row
    // follows the width it is given, not its tab list's.
    Item {
        width: root.width
        height: row.implicitHeight
        OtherThreadRow {
            id: row
            width: parent.width
            model: root.thread ? root.thread.row : null
        }
    }
    Item {
        visible: !!root.thread && root.thread.hasNote
        width: root.width
        height: visible ? note.implicitHeight + 6 : 0
        WordsLine {
            id: note
            x: 8
            width: parent.width - 8
            tag: root.thread ? root.thread.noteTag : ""
            text: root.thread ? root.thread.note : ""
        }
    }
}
