import QtQuick
import Vesk.Design

// The account at the foot of the sidebar: the avatar with the initials (or the
// account icon while signed out) and, in a wide window, the name line and a chevron.
PressStyle {
    id: root
    property var item
    pressScale: 0.985
    implicitHeight: 7 + 30 + 7
    implicitWidth: line.implicitWidth + 16

    Accessible.role: Accessible.Button
    Accessible.name: item ? item.accessibleName : ""
    Accessible.onPressAction: root.clicked()

    RowHover {
        id: hover
        anchors.fill: parent
        Item {
            anchors.fill: parent
            Row {
                id: line
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Rectangle {
                    width: 30
                    height: 30
                    radius: 15
                    color: Design.accentSoft
                    border.width: 1
                    border.color: Design.line
                    PlainText {
                        anchors.centerIn: parent
                        visible: !!(root.item && root.item.signedIn)
                        text: root.item ? root.item.initials : ""
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        Accessible.ignored: true
                    }
                    IconImage {
                        anchors.centerIn: parent
                        visible: !(root.item && root.item.signedIn)
                        name: "account"
                        size: 15
                        tint: Design.textSecondary
                    }
                }
                PlainText {
                    id: name
                    visible: root.item ? root.item.showsName : false
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, Math.max(0, root.width - 16 - 30 - 10 - 4 - 13 - 10))
                    text: root.item ? root.item.name : ""
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
            IconImage {
                visible: name.visible
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "right"
                size: 13
                tint: Design.textTertiary
            }
        }
    }
    PlainToolTip {
        text: root.item ? root.item.help : ""
        shown: hover.hovering
    }
}
