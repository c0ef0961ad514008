import QtQuick
import Vesk.Design

// A panel that spans the width it is given, its content at the leading edge with the
// given insets, inside a bezel.
Item {
    id: root
    property real topInset: 0
    property real leadingInset: 0
    property real bottomInset: 0
    property real trailingInset: 0
    property bool lifted: false
    default property alias content: holder.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null
    implicitWidth: (contentItem ? contentItem.width : 0) + leadingInset + trailingInset + 8
    implicitHeight: (contentItem ? contentItem.height : 0) + topInset + bottomInset + 8

    Bezel {
        width: root.width
        height: root.height
        lifted: root.lifted
        Item {
            width: root.width - 8
            height: root.height - 8
            // The content at the leading edge, centred in the height left by the insets.
            Item {
                id: holder
                readonly property real room: parent.height - root.topInset - root.bottomInset
                readonly property real contentHeight: root.contentItem ? root.contentItem.height : 0
                x: root.leadingInset
                y: root.topInset + Math.max(0, (room - contentHeight) / 2)
                width: parent.width - root.leadingInset - root.trailingInset
                height: contentHeight
            }
        }
    }
}
