import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// One row of "Also open" or "Also today": the shared other-thread row (a click picks
// the thread up; its tab icons unfold its tabs under it), and in the morning its note.
// `thread` is a StartThread.
ColumnLayout {
    id: root
    objectName: "startRow"
    property var thread
    spacing: 0

    OtherThreadRow {
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        model: root.thread.row
    }
    WordsLine {
        visible: root.thread.hasNote
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.bottomMargin: 6
        tag: root.thread.noteTag
        text: root.thread.note
    }
}
