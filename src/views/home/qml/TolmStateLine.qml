import QtQuick
import Vesk.Design

// The status line above every Home page: one row naming what keeps Vesk from its
// work, with the button that fixes it. `line` is the model's row (icon, message,
// button), or null: then nothing is drawn and the line takes no room.
Item {
    id: root
    property var line: null
    signal act()
    visible: line !== null && line !== undefined
    implicitWidth: panel.implicitWidth
    implicitHeight: visible ? panel.implicitHeight : 0

    BezelPanel {
        id: panel
        visible: root.visible
        width: root.width
        topInset: 10
        bottomInset: 10
        leadingInset: 14
        trailingInset: 14
        lifted: false
        Row {
            spacing: 8
            width: Math.min(implicitWidth, panel.width - 8 - 28)
            height: Math.max(icon.height, message.implicitHeight, button.visible ? button.implicitHeight : 0)
            IconImage {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                name: root.line ? root.line.icon : ""
                size: 13
                tint: Design.textSecondary
            }
            PlainText {
                id: message
                objectName: "stateMessage"
                anchors.verticalCenter: parent.verticalCenter
                text: root.line ? root.line.message : ""
                font.pixelSize: 13
                color: Design.textSecondary
                // What keeps Vesk from its work is said as it comes.
                Announces { text: message.text }
                wrapMode: Text.Wrap
                width: Math.min(implicitWidth, panel.width - 8 - 28 - icon.width - 8
                    - (button.visible ? button.implicitWidth + 8 : 0))
            }
            PressStyle {
                id: button
                objectName: "stateButton"
                visible: root.line ? root.line.button.length > 0 : false
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: buttonText.implicitWidth
                implicitHeight: buttonText.implicitHeight
                onClicked: root.act()
                Accessible.role: Accessible.Button
                Accessible.name: buttonText.text
                Accessible.onPressAction: root.act()
                PlainText {
                    id: buttonText
                    text: root.line ? root.line.button : ""
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Design.accent
                    Accessible.ignored: true
                }
            }
        }
    }
}
