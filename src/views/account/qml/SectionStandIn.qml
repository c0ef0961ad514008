import QtQuick
import Vesk.Design

// A titled section of the Home window's pages, standing in until the Home window's own
// section component is merged.
Column {
    id: root
    property string title
    default property alias content: holder.data
    spacing: 10
    PlainText {
        text: root.title
        font.family: Design.displayFamily
        font.pixelSize: 20
        font.weight: Font.DemiBold
        font.letterSpacing: Design.tracking(20)
        color: Design.textPrimary
        Accessible.role: Accessible.Heading
    }
    Item {
        id: holder
        width: root.width
        implicitHeight: childrenRect.height
        height: implicitHeight
    }
}
