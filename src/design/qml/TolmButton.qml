import QtQuick
import Vesk.Design

// The program's button: kind "primary", "plain" or "quiet"; small; selected; an
// optional trailing badge with an icon or a key hint. A button that is a choice says
// whether it is chosen: `choice` "toggle" (on or off by itself) reads as a check box,
// "one" (one of a set) as a radio button, each checked while `selected`; screen readers
// speak neither a push button's selected state nor its change.
Item {
    id: root
    property string kind: "plain"
    property bool small: false
    property bool selected: false
    property string choice: ""
    // A button that folds something out says whether it is open.
    property bool expandable: false
    property bool expanded: false
    property string icon: ""
    property string keycap: ""
    property string text
    // What assistive tools call the button when its label alone does not say what it
    // acts on ("Close" in a row of threads): empty, the label.
    property string spokenName: ""
    // The label's digits are tabular: a count that changes keeps the button's width.
    property bool figures: false
    property bool hover: false
    // Set before `hover` changes: leaving fades over 0.12 s, entering shows at once.
    property bool hoverFades: false
    readonly property bool pressed: area.pressed
    readonly property bool hasBadge: icon.length > 0 || keycap.length > 0
    readonly property var look: {
        Design.dark; Design.highContrast;
        return Design.buttonLook(kind, small, selected, hasBadge, keycap.length > 0, hover);
    }
    signal clicked()

    implicitWidth: look.left + row.implicitWidth + look.right
    implicitHeight: look.top + row.implicitHeight + look.bottom
    activeFocusOnTab: true
    // Disabled: 0.45 at once. Pressing dims the body (animated with the press).
    opacity: enabled ? 1 : 0.45

    // Read through the design system's own accessible element, which says "disabled".
    readonly property bool readsDisabled: true
    Accessible.role: choice === "toggle" ? Accessible.CheckBox : choice === "one" ? Accessible.RadioButton : Accessible.Button
    Accessible.name: spokenName.length > 0 ? spokenName : text
    Accessible.selected: selected
    Accessible.checkable: choice.length > 0
    Accessible.checked: choice.length > 0 && selected
    Accessible.focusable: true
    // A disabled button's action does nothing, as its click does nothing.
    Accessible.onPressAction: {
        if (root.enabled) {
            Design.keepKeyboardNear(root);
            root.clicked();
        }
    }
    // Return, Enter and Space press the focused button, before any shortcut of the window.
    Keys.onPressed: (event) => {
        if (root.activeFocus && Design.pressesFocused(event.key, event.modifiers) && !event.isAutoRepeat) {
            event.accepted = true;
            Design.keepKeyboardNear(root);
            root.clicked();
        } else if (Design.radioStep(root, event.key, event.modifiers)) {
            // An arrow in a set of radio buttons moves the choice, and the keyboard with it.
            event.accepted = true;
        }
    }
    Keys.onShortcutOverride: (event) => { event.accepted = root.activeFocus && Design.pressesFocused(event.key, event.modifiers); }
    // A button that hides while it has the focus hands it to the control before it.
    onVisibleChanged: {
        if (!visible && activeFocus)
            Design.passFocusOn(root);
    }

    Item {
        id: body
        anchors.fill: parent
        transformOrigin: Item.Center
        states: State {
            name: "pressed"
            when: root.pressed
            PropertyChanges { target: body; scale: Design.reduceMotion ? 1 : 0.97; opacity: 0.85 }
        }
        transitions: [
            Transition {
                to: "pressed"
                NumberAnimation { properties: "scale,opacity"; duration: 80; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            },
            Transition {
                from: "pressed"
                NumberAnimation { properties: "scale,opacity"; duration: 160; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
        ]

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: root.look.fill
            border.width: root.look.hasBorder ? 1 : 0
            border.color: root.look.border
            Behavior on color {
                enabled: root.hoverFades
                ColorAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Design.surface
            opacity: root.look.veil ? 0.1 : 0
            Behavior on opacity {
                enabled: root.hoverFades
                NumberAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
        }
        Row {
            id: row
            x: root.look.left
            y: root.look.top
            spacing: 8
            PlainText {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font.family: root.figures ? Design.digitsFamily : Design.textFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                color: root.look.foreground
            }
            Item {
                id: badge
                visible: root.hasBadge
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(20, badgeContent.width + 2 * root.look.badgePadding)
                height: Math.max(20, badgeContent.height)
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(root.look.foreground.r, root.look.foreground.g, root.look.foreground.b, 0.16)
                }
                Item {
                    id: badgeContent
                    anchors.centerIn: parent
                    width: root.icon.length > 0 ? 12 : keyText.implicitWidth
                    height: root.icon.length > 0 ? 12 : keyText.implicitHeight
                    IconImage {
                        visible: root.icon.length > 0
                        name: root.icon
                        size: 12
                        tint: root.look.foreground
                    }
                    PlainText {
                        id: keyText
                        visible: root.icon.length === 0
                        text: root.keycap
                        font: label.font
                        color: root.look.foreground
                    }
                }
            }
        }
    }
    FocusRing {}
    // The hover follows the pointer as the window delivers it: a mouse area's own hover
    // is set from where the button was when it showed, before its row laid it out, and
    // then stays until the pointer leaves.
    HoverHandler {
        onHoveredChanged: {
            root.hoverFades = !hovered;
            root.hover = hovered && root.enabled;
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
