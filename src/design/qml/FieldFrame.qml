import QtQuick
import Vesk.Design

// The frame of a text field. `focused` decides the focus look when it is set;
// otherwise the frame follows the keyboard focus of its content.
FocusScope {
    id: root
    property var focused: undefined
    readonly property bool showsFocus: focused === undefined ? root.activeFocus : !!focused
    default property alias content: holder.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null
    implicitWidth: (contentItem ? contentItem.width : 0) + 20
    implicitHeight: (contentItem ? contentItem.height : 0) + 14

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Design.surface
    }
    Item {
        id: holder
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 7
        anchors.bottomMargin: 7
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: root.showsFocus ? 1.5 : 1
        border.color: root.showsFocus ? Design.lineStrong : Design.lineFirm
    }
}
