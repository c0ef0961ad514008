import QtQuick
import Vesk.Design
import Vesk.Views

// How tab and trail lists open and close: an ease-out of 0.2 s, none inside a card or
// while the desktop asks for reduced motion. Use as `UnfoldMotion on opacity {}`.
Behavior {
    enabled: !Design.reduceMotion && !ViewEnvironment.inCard
    NumberAnimation { duration: 200; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
}
