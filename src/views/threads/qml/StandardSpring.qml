import QtQuick
import Vesk.Design
import Vesk.Views

// Rows that join or leave a list move with the standard spring; nothing moves inside a
// card or while the desktop asks for reduced motion.
Behavior {
    enabled: !Design.reduceMotion && !ViewEnvironment.inCard
    NumberAnimation { duration: Design.smoothSpringMs; easing: Design.smoothSpring }
}
