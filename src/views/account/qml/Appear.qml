import QtQuick
import Vesk.Design

// Fades `target` in each time `shown` turns true, over the standard spring or, with
// `quick`, the quick one; at once under reduce motion. Going away is never animated.
NumberAnimation {
    id: root
    property bool shown: false
    property bool quick: false
    property: "opacity"
    from: 0
    to: 1
    duration: quick ? Design.quickSpringMs : Design.smoothSpringMs
    easing: quick ? Design.quickSpring : Design.smoothSpring
    onShownChanged: {
        if (shown && !Design.reduceMotion) {
            restart();
        } else {
            stop();
            if (target)
                target.opacity = 1;
        }
    }
}
