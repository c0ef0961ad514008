import QtQuick
import Vesk.Design
import Vesk.Views

// The closed threads in a flat panel: two quiet rows, all of them while unfolded, and
// the see-all control from three threads on.
BezelPanel {
    id: root
    // A ClosedList.
    property var model
    topInset: 4
    leadingInset: 8
    bottomInset: 4
    trailingInset: 8

    Column {
        width: parent.width
        ThreadRowList {
            objectName: "closedRows"
            width: parent.width
            model: root.model.rows
        }
        SeeAllButton {
            objectName: "closedSeeAll"
            visible: root.model.showsButton
            width: parent.width
            height: visible ? implicitHeight : 0
            model: root.model.seeAll
        }
    }
}
