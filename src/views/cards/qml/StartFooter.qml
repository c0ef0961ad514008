import QtQuick
import Vesk.Design

// A card's bottom strip: a hairline across the full width, then the caller's row, 10 in
// from both sides and 8 above and below.
Item {
    id: root
    property real inset: 10
    default property alias content: holder.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null
    implicitHeight: 1 + 8 + (contentItem ? contentItem.implicitHeight : 0) + 8

    Rectangle {
        width: root.width
        height: 1
        color: Design.line
    }
    Item {
        id: holder
        x: root.inset
        y: 9
        width: Math.max(0, root.width - 2 * root.inset)
        height: root.contentItem ? root.contentItem.implicitHeight : 0
    }
}
