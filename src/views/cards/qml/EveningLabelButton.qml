import QtQuick
import Vesk.Design
import Vesk.Views

// A quiet, small button whose label is a text with an icon beside it, 4 apart: before
// the text (`leadingIcon`) or after it (`trailingIcon`, turned by `iconTurn` degrees).
Item {
    id: root
    property string text
    // What assistive tools call it when the label alone does not say what it acts on.
    property string spokenName: ""
    property string leadingIcon: ""
    property string trailingIcon: ""
    property real iconTurn: 0
    property string tooltip: ""
    // A button that folds something out reads as expanded or collapsed.
    property bool expandable: false
    property bool expanded: false
    property bool hover: false
    readonly property var look: {
        Design.dark; Design.highContrast;
        return Design.buttonLook("quiet", true, false, false, false, hover);
    }
    signal clicked()
    implicitWidth: look.left + label.implicitWidth + look.right
    implicitHeight: look.top + label.implicitHeight + look.bottom
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: spokenName.length > 0 ? spokenName : text
    Accessible.onPressAction: root.clicked()
    // Return, Enter and Space press it, before any shortcut of the window.
    Keys.onPressed: (event) => {
        if (root.activeFocus && Design.pressesFocused(event.key, event.modifiers) && !event.isAutoRepeat) {
            event.accepted = true;
            root.clicked();
        }
    }
    Keys.onShortcutOverride: (event) => { event.accepted = root.activeFocus && Design.pressesFocused(event.key, event.modifiers); }
    FocusRing {}

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.look.fill
        border.width: root.look.hasBorder ? 1 : 0
        border.color: root.look.border
    }
    Row {
        id: label
        x: root.look.left
        y: root.look.top
        spacing: 4
        IconImage {
            visible: root.leadingIcon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.leadingIcon
            size: 13
            tint: root.look.foreground
        }
        PlainText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.look.foreground
        }
        IconImage {
            visible: root.trailingIcon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.trailingIcon
            size: 13
            tint: root.look.foreground
            rotation: root.iconTurn
            QuickSpring on rotation {}
        }
    }
    // As the program's buttons: the hover follows the pointer as the window delivers it.
    HoverHandler {
        onHoveredChanged: root.hover = hovered
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
    PlainToolTip { text: root.tooltip; shown: root.hover }
}
