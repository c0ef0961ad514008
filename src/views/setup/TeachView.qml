import QtQuick
import Vesk.Design

// The teach overlay over another application's window: a faint veil that follows the
// pointer and takes the click, the outline of the element under the pointer, and the
// card at the bottom. Everything comes from the model; every action goes back to it.
Item {
    id: root
    property var model
    readonly property bool hasOutline: model ? model.hasOutline : false
    readonly property rect outline: model ? model.outline : Qt.rect(0, 0, 0, 0)

    // The veil.
    Rectangle {
        objectName: "teachVeil"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.08)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            onPositionChanged: (mouse) => root.model.hover(Qt.point(mouse.x, mouse.y))
            onClicked: (mouse) => {
                if (root.model.stage === "pointing")
                    root.model.pick(Qt.point(mouse.x, mouse.y))
            }
        }
    }

    // The outline, 3 outside the element on every side.
    Rectangle {
        id: ring
        objectName: "teachOutline"
        visible: root.hasOutline
        x: root.outline.x - 3
        y: root.outline.y - 3
        width: root.outline.width + 6
        height: root.outline.height + 6
        radius: 5
        color: Qt.rgba(Design.textPrimary.r, Design.textPrimary.g, Design.textPrimary.b, 0.06)
        border.width: 2
        border.color: root.model && root.model.readable ? Design.textPrimary : Design.textTertiary
        Behavior on x { enabled: !Design.reduceMotion; NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring } }
        Behavior on y { enabled: !Design.reduceMotion; NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring } }
        Behavior on width { enabled: !Design.reduceMotion; NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring } }
        Behavior on height { enabled: !Design.reduceMotion; NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring } }
    }

    // The card, at the bottom centre, 28 above the window's bottom edge.
    TeachCard {
        id: card
        model: root.model
        x: Math.round((root.width - width) / 2)
        y: root.height - height - 28
    }
}
