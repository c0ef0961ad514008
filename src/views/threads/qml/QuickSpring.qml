import QtQuick
import Vesk.Design
import Vesk.Views

// Toggles that open, fold or select move with the quick spring; nothing moves inside a
// card or while the desktop asks for reduced motion.
Behavior {
    enabled: !Design.reduceMotion && !ViewEnvironment.inCard
    NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
}
