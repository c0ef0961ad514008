import QtQuick
import Vesk.Design

// The Home window's view until its own exists: its inputs under their final names and
// the tab it opened on.
Rectangle {
    id: root
    objectName: "homeView"
    property var brain
    property var threads
    property var state
    property var seeing
    property var actions
    property string tab: "home"
    property bool describing: false
    property int toTop: 0
    property var account
    property var updates

    color: Design.windowBackground
    implicitWidth: 900
    implicitHeight: 580

    PlainText {
        objectName: "homeTab"
        x: 24
        y: 24
        width: root.width - 48
        text: "Vesk \u00B7 " + root.tab
        font.pixelSize: Design.sizeSection
        font.weight: Font.DemiBold
    }
}
