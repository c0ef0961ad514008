import QtQuick
import Vesk.Design

// The on/off switch: a capsule track with a round knob. Its label is for assistive
// tools only; a visible label sits beside it. The switch never sets `checked` itself
// (that would cut its owner's binding): a click or the keyboard only emits `toggled`,
// the owner flips its model, and the switch follows the model.
Item {
    id: root
    property bool small: false
    property bool day: false
    property bool checked: false
    property string text
    signal toggled()
    readonly property var look: {
        Design.dark; Design.highContrast;
        return Design.switchLook(small, day, checked);
    }
    implicitWidth: look.hitWidth
    implicitHeight: look.hitHeight
    width: implicitWidth
    height: implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: flip()
    Accessible.onPressAction: flip()
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        if (root.activeFocus && event.key === Qt.Key_Space && Design.pressesFocused(event.key, event.modifiers) && !event.isAutoRepeat) {
            event.accepted = true;
            flip();
        }
    }
    onVisibleChanged: {
        if (!visible && activeFocus)
            Design.passFocusOn(root);
    }

    function flip() {
        toggled();
    }

    Rectangle {
        id: track
        anchors.centerIn: parent
        width: root.look.trackWidth
        height: root.look.trackHeight
        radius: height / 2
        color: root.look.track
        border.width: root.look.hasOutline ? 1 : 0
        border.color: root.look.outline
        Behavior on color {
            enabled: !Design.reduceMotion
            ColorAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
        }
        SoftShadow {
            anchors.fill: knob
            radius: knob.radius
            contactOnly: true
        }
        Rectangle {
            id: knob
            width: root.look.knob
            height: root.look.knob
            radius: width / 2
            y: 3
            x: root.checked ? track.width - width - 3 : 3
            color: root.look.knobColor
            Behavior on x {
                enabled: !Design.reduceMotion
                NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
            }
            Behavior on color {
                enabled: !Design.reduceMotion
                ColorAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
            }
        }
    }
    // The keyboard focus ring around the track.
    Rectangle {
        objectName: "focusRing"
        anchors.centerIn: parent
        width: track.width + 6
        height: track.height + 6
        radius: height / 2
        color: "transparent"
        border.width: 2
        border.color: Design.lineStrong
        visible: root.activeFocus
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.flip()
    }
}
