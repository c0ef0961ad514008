import QtQuick
import Vesk.Design
import Vesk.Views

// "Resting (N)" with an arrow that turns while the fold is open; the whole row is the
// button. The turn moves with the motion the model chose for the flip.
PressStyle {
    id: root
    property var model
    pressScale: 0.985
    implicitHeight: label.implicitHeight + 18
    onClicked: root.model.toggle(Design.reduceMotion)
    Accessible.role: Accessible.Button
    Accessible.name: root.model.label
    // Read as expanded or collapsed, and each change told.
    readonly property bool expandable: true
    readonly property bool expanded: root.model.open
    Accessible.onPressAction: root.model.toggle(Design.reduceMotion)

    RowHover {
        id: hover
        width: root.width
        height: root.height
        Item {
            width: root.width
            height: root.height
            Row {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                PlainText {
                    id: label
                    objectName: "restingLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.label
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Design.textSecondary
                }
                IconImage {
                    objectName: "restingArrow"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "down"
                    size: 13
                    tint: Design.textSecondary
                    rotation: root.model.open ? 180 : 0
                    Behavior on rotation {
                        enabled: root.model.animation !== "none"
                        NumberAnimation {
                            duration: root.model.animation === "quick" ? Design.quickSpringMs : Design.smoothSpringMs
                            easing: root.model.animation === "quick" ? Design.quickSpring : Design.smoothSpring
                        }
                    }
                }
            }
        }
    }
    PlainToolTip { text: root.model.tooltip; shown: hover.hovering }
}
