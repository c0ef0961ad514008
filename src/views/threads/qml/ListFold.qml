import QtQuick
import Vesk.Design

// How one part of a list view (its delegate, `part`) joins and leaves: joining, it fades
// in as its height opens; leaving, it keeps its place while it fades out and closes,
// and only then goes. Both move with the standard spring, and only while `moving`
// (the change is one that moves) and the desktop does not ask for reduced motion. The
// part takes `value` (0 gone, 1 there) as the share of its height and its opacity, and
// calls `join()` and `leave()` from its ListView.onAdd and ListView.onRemove.
Item {
    id: root
    required property Item part
    property bool moving: false
    property real value: 1
    readonly property bool leaving: shrink.running
    visible: false

    function join() {
        if (!root.moving || Design.reduceMotion)
            return;
        root.value = 0;
        grow.restart();
    }
    function leave() {
        if (!root.moving || Design.reduceMotion)
            return;
        grow.stop();
        shrink.restart();
    }

    NumberAnimation {
        id: grow
        target: root
        property: "value"
        to: 1
        duration: Design.smoothSpringMs
        easing: Design.smoothSpring
    }
    SequentialAnimation {
        id: shrink
        PropertyAction { target: root.part; property: "ListView.delayRemove"; value: true }
        NumberAnimation {
            target: root
            property: "value"
            to: 0
            duration: Design.smoothSpringMs
            easing: Design.smoothSpring
        }
        PropertyAction { target: root.part; property: "ListView.delayRemove"; value: false }
    }
}
