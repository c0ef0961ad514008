import QtQuick
import Vesk.Design
import Vesk.Views

// The short list of open threads to pick one from; "Another thread" unfolds the rest
// with the card's spring (0.22 s, damping 0.9), at once under reduce motion.
Item {
    id: root
    property var model
    implicitWidth: buttons.implicitWidth
    implicitHeight: buttons.implicitHeight
    clip: heightMotion.running
    height: implicitHeight
    Behavior on height {
        id: heightMotion
        property bool running: false
        // Only a shown list unfolds: a list that comes takes its height at once (what
        // shows it moves it).
        enabled: !Design.reduceMotion && root.height > 0
        NumberAnimation {
            duration: Design.quickSpringMs
            easing: Design.quickSpring
            onRunningChanged: heightMotion.running = running
        }
    }
    FlowButtons {
        id: buttons
        width: root.width
        model: root.model ? root.model.buttons : null
    }
}
