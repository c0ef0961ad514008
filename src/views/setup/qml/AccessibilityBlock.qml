import QtQuick
import Vesk.Design

// The permission block: the amber badge, the two lines, and "Allowed" or the button
// that asks the session to switch accessibility on.
Bezel {
    id: root
    objectName: "accessibilityBlock"
    property var model
    readonly property bool allowed: model.accessibility
    lifted: false

    Item {
        width: root.width - 8
        height: Math.max(badge.height, lines.height, status.height) + 24

        Rectangle {
            id: badge
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 16
            color: Design.fixedAmber
            IconImage {
                objectName: "accessibilityBadgeIcon"
                anchors.centerIn: parent
                name: root.allowed ? "check" : "accessibility"
                size: 15
                tint: Design.fixedInk
            }
        }
        Column {
            id: lines
            x: badge.x + badge.width + 12
            width: status.x - 12 - x
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            PlainText {
                width: lines.width
                text: root.model.texts.allowTitle
                font.pixelSize: 15
                font.weight: Font.Medium
                color: Design.textPrimary
                wrapMode: Text.Wrap
            }
            PlainText {
                width: lines.width
                text: root.model.texts.allowBody
                font.pixelSize: 13
                color: Design.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: status
            x: parent.width - 16 - width
            anchors.verticalCenter: parent.verticalCenter
            width: root.allowed ? allowedText.implicitWidth : allowButton.implicitWidth
            height: root.allowed ? allowedText.implicitHeight : allowButton.implicitHeight
            PlainText {
                id: allowedText
                objectName: "allowedText"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                opacity: root.allowed ? 1 : 0
                visible: opacity > 0
                text: root.model.texts.allowed
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Design.textPrimary
                Behavior on opacity { enabled: !Design.reduceMotion; NumberAnimation { duration: Design.smoothSpringMs; easing: Design.smoothSpring } }
            }
            TolmButton {
                id: allowButton
                objectName: "allowButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                opacity: root.allowed ? 0 : 1
                visible: opacity > 0
                kind: "primary"
                small: true
                icon: "pickup"
                text: root.model.texts.allowButton
                onClicked: root.model.requestAccessibility()
                Behavior on opacity { enabled: !Design.reduceMotion; NumberAnimation { duration: Design.smoothSpringMs; easing: Design.smoothSpring } }
            }
        }
    }
}
