import QtQuick
import Vesk.Design

// One of the named icons, square, tinted in its role colour; hidden from assistive tools.
Image {
    id: root
    property string name
    property color tint: Design.textPrimary
    property real size: 15
    width: size
    height: size
    sourceSize.width: Math.ceil(size * Screen.devicePixelRatio)
    sourceSize.height: Math.ceil(size * Screen.devicePixelRatio)
    fillMode: Image.PreserveAspectFit
    smooth: true
    mipmap: true
    source: name.length > 0 ? Design.iconSource(name, tint) : ""
    Accessible.ignored: true
}
