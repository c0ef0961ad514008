import QtQuick
import Vesk.Design

// Rows that join or leave a list move with the standard spring, in cards too; nothing
// moves while the desktop asks for reduced motion.
Behavior {
    enabled: !Design.reduceMotion
    NumberAnimation { duration: Design.smoothSpringMs; easing: Design.smoothSpring }
}
