import QtQuick
import Vesk.Design

// Marks an unfolded row: its row and its list read as one block on the hover fill.
// The block is clipped, so an opening list never draws outside it.
Item {
    id: root
    property bool open: false
    default property alias content: holder.data
    clip: true
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Design.hoverFill
        opacity: root.open ? 1 : 0
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
