import QtQuick
import Vesk.Design

// The soft highlight of a row under the pointer. `hovering` follows the pointer
// even when `showsHighlight` is false.
Item {
    id: root
    property bool showsHighlight: true
    property bool hovering: false
    default property alias content: holder.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null
    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0

    Rectangle {
        id: highlight
        anchors.fill: parent
        radius: 8
        color: Design.hoverFill
        opacity: 0
        states: State {
            name: "on"
            when: root.showsHighlight && root.hovering
            PropertyChanges { target: highlight; opacity: 1 }
        }
        transitions: Transition {
            from: "on"
            to: ""
            NumberAnimation { property: "opacity"; duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    HoverHandler {
        onHoveredChanged: root.hovering = hovered
    }
}
