import QtQuick
import Vesk.Design

// Something clicked as a whole: it shrinks to `pressScale` (not under reduce motion)
// and dims to 0.85 while held down. It is a control of its own for the keyboard: Tab
// reaches it, the focus ring (rounded by `focusRadius`) shows it, and Return, Enter and
// Space press it; when it hides while it has the focus, the focus steps back to the
// control before it.
Item {
    id: root
    property real pressScale: 0.985
    property real focusRadius: 8
    readonly property bool pressed: area.pressed
    signal clicked()
    default property alias content: holder.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null
    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0
    activeFocusOnTab: true
    Accessible.focusable: true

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
    // The focused control takes its keys before the window's shortcuts for them.
    Keys.onShortcutOverride: (event) => { event.accepted = root.activeFocus && Design.pressesFocused(event.key, event.modifiers); }
    onVisibleChanged: {
        if (!visible && activeFocus)
            Design.passFocusOn(root);
    }

    Item {
        id: holder
        anchors.fill: parent
        states: State {
            name: "pressed"
            when: root.pressed
            PropertyChanges { target: holder; scale: Design.reduceMotion ? 1 : root.pressScale; opacity: 0.85 }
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
    }
    FocusRing { cornerRadius: root.focusRadius }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
