import QtQuick
import Vesk.Design

// One tab row of the Home sidebar: icon and label on a raised card while selected,
// the hover highlight otherwise. The row's texts come from the model.
PressStyle {
    id: root
    property string label
    property string icon
    property string help
    property bool selected: false
    pressScale: 0.985
    implicitHeight: line.implicitHeight + 16
    implicitWidth: line.implicitWidth + 20

    // One tab of the set: a radio button, checked while shown (a screen reader speaks
    // neither a page tab's selected state nor its change).
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.selected: selected
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: root.clicked()

    RowHover {
        id: hover
        anchors.fill: parent
        showsHighlight: !root.selected
        Item {
            anchors.fill: parent
            // The raised card behind the selected row.
            Item {
                id: card
                anchors.fill: parent
                opacity: root.selected ? 1 : 0
                Behavior on opacity {
                    enabled: !Design.reduceMotion
                    NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
                }
                SoftShadow {
                    anchors.fill: parent
                    radius: 8
                    contactOnly: true
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Design.surfaceRaised
                    border.width: 1
                    border.color: Design.edge
                }
            }
            Row {
                id: line
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 9
                Item {
                    width: 18
                    height: 15
                    anchors.verticalCenter: parent.verticalCenter
                    IconImage {
                        anchors.centerIn: parent
                        name: root.icon
                        size: 15
                        tint: root.selected ? Design.textPrimary : Design.textSecondary
                    }
                }
                PlainText {
                    objectName: "tabLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, root.width - 20 - 18 - 9)
                    text: root.label
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.floor(13 * 0.9)
                    font.pixelSize: 13
                    font.weight: root.selected ? Font.DemiBold : Font.Medium
                    color: root.selected ? Design.textPrimary : Design.textSecondary
                    Accessible.ignored: true
                }
            }
        }
    }
    PlainToolTip {
        text: root.help
        shown: hover.hovering
    }
}
