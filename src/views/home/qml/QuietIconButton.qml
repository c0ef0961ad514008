import QtQuick
import Vesk.Design

// An icon-only button in the quiet, small look: the icon at 13 in a 22-point square,
// with its help under the pointer and its name for assistive tools.
Item {
    id: root
    property string icon: "close"
    property string help
    property string label
    signal clicked()
    readonly property bool hover: area.containsMouse
    readonly property var look: {
        Design.dark; Design.highContrast;
        return Design.buttonLook("quiet", true, false, false, false, hover);
    }
    implicitWidth: 22
    implicitHeight: 22
    width: implicitWidth
    height: implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.clicked()
    Keys.onSpacePressed: root.clicked()

    PressStyle {
        anchors.fill: parent
        pressScale: 0.97
        Rectangle {
            width: root.width
            height: root.height
            radius: 6
            color: root.look.fill
            border.width: root.look.hasBorder ? 1 : 0
            border.color: root.look.border
            IconImage {
                anchors.centerIn: parent
                name: root.icon
                size: 13
                tint: root.look.foreground
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: Design.lineStrong
        opacity: root.activeFocus ? 1 : 0
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    PlainToolTip { text: root.help; shown: root.hover }
}
