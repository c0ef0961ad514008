import QtQuick
import Vesk.Design

// The line between two rows of a settings block, inset 10 at both sides.
Item {
    width: parent ? parent.width : 0
    height: 1
    Rectangle {
        x: 10
        width: parent.width - 20
        height: 1
        color: Design.line
    }
}
