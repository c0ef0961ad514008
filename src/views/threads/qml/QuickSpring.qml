import QtQuick
import Vesk.Design

// Toggles that open, fold or select move with the quick spring, in cards too; nothing
// moves while the desktop asks for reduced motion.
Behavior {
    enabled: !Design.reduceMotion
    NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
}
