import QtQuick
import Vesk.Design

// The frame of a block that a card and the Home window both show. Framed, it draws its
// own bezel with 14 above and below and 16 at the sides, across the full width;
// unframed, it sits on the well colour with 14 on every side.
Item {
    id: root
    property bool framed: false
    // Answered by key, the block goes: the keyboard goes to the control that takes its
    // place, the first one after it.
    readonly property bool keyboardGoesPast: true
    default property alias content: holder.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null
    readonly property real padX: framed ? 16 : 14
    readonly property real padY: 14
    readonly property real rim: framed ? 4 : 0
    implicitWidth: (contentItem ? contentItem.implicitWidth : 0) + 2 * padX + 2 * rim
    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + 2 * padY + 2 * rim

    Loader {
        anchors.fill: parent
        sourceComponent: root.framed ? bezel : well
    }
    Component {
        id: bezel
        Bezel {
            lifted: false
            Item { width: root.width - 8; height: root.height - 8 }
        }
    }
    Component {
        id: well
        Rectangle {
            radius: 8
            color: Design.surfaceInset
        }
    }
    Item {
        id: holder
        x: root.rim + root.padX
        y: root.rim + root.padY
        width: Math.max(0, root.width - 2 * (root.rim + root.padX))
        height: Math.max(0, root.height - 2 * (root.rim + root.padY))
    }
}
