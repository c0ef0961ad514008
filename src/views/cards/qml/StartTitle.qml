import QtQuick
import Vesk.Design

// The start cards' title line: the card's icon and its title.
Item {
    id: root
    property string icon
    property string text
    property string time: "any"
    implicitWidth: mark.width + 12 + title.implicitWidth
    implicitHeight: Math.max(mark.height, title.height)

    IconImage {
        id: mark
        anchors.verticalCenter: parent.verticalCenter
        name: root.icon
        size: 22
        tint: Design.accentWarm
    }
    PlainText {
        id: title
        objectName: "cardTitle"
        x: mark.width + 12
        width: Math.max(0, root.width - x)
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.family: Design.displayFamily
        font.pixelSize: Design.sizeHero
        font.weight: Font.DemiBold
    }
}
