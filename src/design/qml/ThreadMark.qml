import QtQuick
import Vesk.Design

// The thread mark: the thread shape stroked `size` wide, in `color` or the thread ramp.
ThreadMarkShape {
    property real size: 34
    width: size
    height: size * 26 / 34
    implicitWidth: width
    implicitHeight: height
    lineWidth: Math.max(0.105 * size, 2.2)
    gradient: { Design.dark; return Design.threadGradientStops(); }
    Accessible.ignored: true
}
