import QtQuick
import Vesk.Design

// The keyboard focus ring of a control: a 2-point line `spread` outside its parent's
// edges, shown while the parent has the keyboard focus. It takes no clicks.
Rectangle {
    property bool shown: parent ? parent.activeFocus : false
    property real spread: 3
    property real cornerRadius: 8
    anchors.fill: parent
    anchors.margins: -spread
    radius: cornerRadius + 1
    color: "transparent"
    border.width: 2
    border.color: Design.lineStrong
    visible: shown
    Accessible.ignored: true
}
