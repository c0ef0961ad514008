import QtQuick
import Vesk.Design
import Vesk.Views

// "See all N" under a long list, "Show fewer" while it is unfolded, with an arrow that
// turns half a turn while unfolded; the whole row is the button.
PressStyle {
    id: root
    // A SeeAllControl.
    property var model
    pressScale: 0.985
    implicitHeight: label.implicitHeight + 18
    implicitWidth: content.implicitWidth + 20
    onClicked: root.model.toggle(Design.reduceMotion)
    Accessible.role: Accessible.Button
    Accessible.name: root.model.text
    // Read as expanded or collapsed (the whole list or its first rows).
    readonly property bool expandable: true
    readonly property bool expanded: root.model.unfolded
    Accessible.onPressAction: root.model.toggle(Design.reduceMotion)

    RowHover {
        width: root.width
        height: root.height
        Item {
            width: root.width
            height: root.height
            Row {
                id: content
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                PlainText {
                    id: label
                    objectName: "seeAllLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.text
                    font.family: Design.textFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Design.textSecondary
                }
                IconImage {
                    objectName: "seeAllArrow"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "down"
                    size: 13
                    tint: Design.textSecondary
                    rotation: root.model.unfolded ? 180 : 0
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
}
