import QtQuick
import QtQuick.Controls
import Vesk.Design

// One app of the picker: its icon (with a check badge while it is noted) and its name;
// a click switches it. Texts and colours come from the picker.
PressStyle {
    id: root
    property var tile
    property var look
    readonly property bool on: tile.on
    property bool hover: false
    pressScale: 0.96
    implicitHeight: label.implicitHeight + 22

    // A switch: assistive tools read "On" as checked and "Off" as not. As a check box
    // it tells it is one in both states (a checkable push button says so only when on).
    Accessible.role: Accessible.CheckBox
    Accessible.name: tile.name
    Accessible.description: tile.help
    Accessible.checkable: true
    Accessible.checked: root.on
    Accessible.onPressAction: root.clicked()
    Accessible.onToggleAction: root.clicked()

    Item {
        width: root.width
        height: root.height
        Rectangle {
            objectName: "tileFill"
            anchors.fill: parent
            radius: 8
            color: root.look.selectedFill
            opacity: root.on ? 1 : 0
            Behavior on opacity {
                enabled: !Design.reduceMotion
                NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: root.look.hoverFill
            opacity: root.hover ? 1 : 0
            Behavior on opacity {
                enabled: !root.hover
                NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: root.on ? root.look.selectedOutline : root.look.hairline
        }
        Column {
            id: label
            x: 4
            y: 11
            width: parent.width - 8
            spacing: 7
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                AppBadge {
                    bundleID: root.tile.id
                    size: 40
                    opacity: root.on ? 1 : 0.45
                    Behavior on opacity {
                        enabled: !Design.reduceMotion
                        NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
                    }
                }
                Rectangle {
                    visible: root.on
                    // On the icon's top-right corner, moved 5 right and 5 up.
                    x: 40 - width + 5
                    y: -5
                    width: 17
                    height: 17
                    radius: width / 2
                    color: root.look.badge
                    IconImage {
                        anchors.centerIn: parent
                        name: "done"
                        size: 15
                        tint: root.look.check
                    }
                }
            }
            PlainText {
                objectName: "tileName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: root.tile.name
                font.pixelSize: 11
                font.weight: root.on ? Font.Medium : Font.Normal
                color: root.on ? Design.textPrimary : Design.textSecondary
            }
        }
    }
    HoverHandler {
        onHoveredChanged: root.hover = hovered
    }
    ToolTip {
        id: tip
        visible: root.hover
        delay: 700
        text: root.tile.help
        contentItem: PlainText {
            text: tip.text
            font.pixelSize: 12
        }
    }
}
