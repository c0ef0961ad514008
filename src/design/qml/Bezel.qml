import QtQuick
import Vesk.Design

// The double-walled plate that holds a panel or card: an outer plate (radius 12)
// and, 4 inside it, an inner plate (radius 8) that holds and clips the content.
Item {
    id: root
    property bool lifted: false
    default property alias content: plate.data
    readonly property Item contentItem: plate.children.length > 0 ? plate.children[0] : null
    implicitWidth: (contentItem ? contentItem.width : 0) + 8
    implicitHeight: (contentItem ? contentItem.height : 0) + 8
    width: implicitWidth
    height: implicitHeight

    SoftShadow {
        anchors.fill: outer
        radius: 12
        contactOnly: !root.lifted
    }
    Rectangle {
        id: outer
        anchors.fill: parent
        radius: 12
        color: Design.rimInner
    }
    SoftShadow {
        anchors.fill: plate
        radius: 8
        contactOnly: true
    }
    Rectangle {
        anchors.fill: plate
        radius: 8
        color: Design.surface
    }
    Item {
        id: plate
        anchors.fill: parent
        anchors.margins: 4
        clip: true
    }
    // Rounds the clip: covers what lies outside the inner plate's corners.
    CornerMask {
        anchors.fill: plate
        radius: 8
        color: Design.rimInner
    }
    RimStroke {
        anchors.fill: plate
        radius: 8
        topColor: Design.rimLight
        bottomColor: Design.edge
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Design.edge
    }
}
