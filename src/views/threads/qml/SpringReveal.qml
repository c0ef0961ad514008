import QtQuick
import Vesk.Design

// A block that opens with the standard spring and closes with the quick spring: it
// grows to its content's height (clipped meanwhile) while the content fades in, and
// shrinks and fades the same way back; the content stays loaded until it has closed.
// A content that changes its height while open is followed at once. Nothing moves
// while the desktop asks for reduced motion.
Item {
    id: root
    property bool open: false
    // False: the next change of `open` happens at once. Set it before changing `open`.
    property bool animated: true
    property Component sourceComponent: null
    readonly property Item item: content.item
    // How far open, from 0 to 1.
    property real shown: open ? 1 : 0
    signal loaded()

    implicitHeight: content.item ? Math.ceil(content.item.implicitHeight * shown) : 0
    height: implicitHeight
    visible: shown > 0
    clip: shown < 1

    Behavior on shown {
        id: motion
        enabled: root.animated && !Design.reduceMotion
        NumberAnimation {
            duration: motion.targetValue > 0 ? Design.smoothSpringMs : Design.quickSpringMs
            easing: motion.targetValue > 0 ? Design.smoothSpring : Design.quickSpring
        }
    }

    Loader {
        id: content
        width: root.width
        active: root.open || root.shown > 0
        sourceComponent: root.sourceComponent
        opacity: root.shown
        onLoaded: root.loaded()
    }
}
