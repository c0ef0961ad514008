import QtQuick
import Vesk.Design

// The heading of a section inside a card, with a hairline above it unless it is the
// card's first section.
Item {
    id: root
    property string title
    property bool first: false
    implicitWidth: heading.implicitWidth
    implicitHeight: heading.y + heading.implicitHeight + 4
    Rectangle {
        visible: !root.first
        width: root.width
        height: 1
        color: Design.line
    }
    StyledText {
        id: heading
        y: root.first ? 0 : 1 + 12
        width: Math.min(implicitWidth, root.width)
        size: Design.sizeMeta
        text: root.title
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
    }
}
