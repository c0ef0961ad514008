import QtQuick
import QtQuick.Controls
import Vesk.Design

// A web mail or chat site: its icon and name in a hairline frame; a click skips the
// site or lets it be noted again.
PressStyle {
    id: root
    property var chip
    property var look
    readonly property bool on: chip.on
    pressScale: 0.97
    implicitHeight: row.implicitHeight + 12

    // A switch: assistive tools read "On" as checked and "Off" as not. As a check box
    // it tells it is one in both states (a checkable push button says so only when on).
    Accessible.role: Accessible.CheckBox
    Accessible.name: chip.name
    Accessible.description: chip.help
    Accessible.checkable: true
    Accessible.checked: root.on
    Accessible.onPressAction: root.clicked()
    Accessible.onToggleAction: root.clicked()

    Item {
        width: root.width
        height: root.height
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: root.look.hairline
        }
        Row {
            id: row
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            IconImage {
                anchors.verticalCenter: parent.verticalCenter
                name: root.on ? "notes" : "skipped"
                size: 13
                tint: root.on ? Design.textPrimary : Design.textSecondary
            }
            PlainText {
                objectName: "chipName"
                anchors.verticalCenter: parent.verticalCenter
                width: root.width - 20 - 19
                elide: Text.ElideRight
                text: root.chip.name
                font.pixelSize: 13
                font.weight: Font.Medium
                color: root.on ? Design.textPrimary : Design.textSecondary
            }
        }
    }
    HoverHandler {
        id: hovering
    }
    ToolTip {
        id: tip
        visible: hovering.hovered
        delay: 700
        text: root.chip.help
        contentItem: PlainText {
            text: tip.text
            font.pixelSize: 12
        }
    }
}
