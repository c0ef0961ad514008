import QtQuick
import Vesk.Design
import Vesk.Views

// The short list of open threads to pick one from; "Another thread" unfolds the rest
// with the card's spring (0.22 s, damping 0.9), at once under reduce motion.
Item {
    id: root
    property var model
    // The room the list takes, moved by the spring. It is what the list reports as its
    // height, so a layout around it (the question block's) grows with it frame by frame
    // instead of in one step: a layout sets its items' heights itself, past any motion
    // on `height`.
    property real room: buttons.implicitHeight
    implicitWidth: buttons.implicitWidth
    implicitHeight: room
    clip: heightMotion.running
    height: implicitHeight
    Behavior on room {
        id: heightMotion
        property bool running: false
        // Only a shown list unfolds: a list that comes takes its height at once (what
        // shows it moves it).
        enabled: !Design.reduceMotion && root.room > 0 && root.visible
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
