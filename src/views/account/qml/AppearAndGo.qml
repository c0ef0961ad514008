import QtQuick
import Vesk.Design

// Fades `target` in each time `shown` turns true and out when it turns false, over the
// quick spring (the standard one without `quick`); at once under reduce motion. The
// caller draws the target while `present`: from the moment it is shown until it has
// faded out.
Item {
    id: root
    property Item target
    property bool shown: false
    property bool quick: true
    property bool present: false
    visible: false

    Component.onCompleted: present = shown
    onShownChanged: {
        fadeIn.stop();
        fadeOut.stop();
        if (root.shown) {
            root.present = true;
            if (root.target)
                root.target.opacity = Design.reduceMotion ? 1 : 0;
            if (!Design.reduceMotion)
                fadeIn.start();
        } else if (Design.reduceMotion || !root.target) {
            root.present = false;
        } else {
            fadeOut.start();
        }
    }

    NumberAnimation {
        id: fadeIn
        target: root.target
        property: "opacity"
        to: 1
        duration: root.quick ? Design.quickSpringMs : Design.smoothSpringMs
        easing: root.quick ? Design.quickSpring : Design.smoothSpring
    }
    NumberAnimation {
        id: fadeOut
        target: root.target
        property: "opacity"
        to: 0
        duration: root.quick ? Design.quickSpringMs : Design.smoothSpringMs
        easing: root.quick ? Design.quickSpring : Design.smoothSpring
        onFinished: root.present = false
    }
}
