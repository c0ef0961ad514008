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
    // Return, Enter and Space press it, before any shortcut of the window.
    Keys.onPressed: (event) => {
        if (root.activeFocus && Design.pressesFocused(event.key, event.modifiers) && !event.isAutoRepeat) {
            event.accepted = true;
            root.clicked();
        }
    }
    Keys.onShortcutOverride: (event) => { event.accepted = root.activeFocus && Design.pressesFocused(event.key, event.modifiers); }
    FocusRing { cornerRadius: 6 }

    PressStyle {
        anchors.fill: parent
        pressScale: 0.97
        // The button itself takes the keyboard.
        activeFocusOnTab: false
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
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    PlainToolTip { text: root.help; shown: root.hover }
}
