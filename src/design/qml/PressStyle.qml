import QtQuick
import Vesk.Design

// Something clicked as a whole: it shrinks to `pressScale` (not under reduce motion)
// and dims to 0.85 while held down.
Item {
    id: root
    property real pressScale: 0.985
    readonly property bool pressed: area.pressed
    signal clicked()
    default property alias content: holder.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null
    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0

    Item {
        id: holder
        anchors.fill: parent
        states: State {
            name: "pressed"
            when: root.pressed
            PropertyChanges { target: holder; scale: Design.reduceMotion ? 1 : root.pressScale; opacity: 0.85 }
        }
        transitions: [
            Transition {
                to: "pressed"
                NumberAnimation { properties: "scale,opacity"; duration: 80; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            },
            Transition {
                from: "pressed"
                NumberAnimation { properties: "scale,opacity"; duration: 160; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
        ]
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
