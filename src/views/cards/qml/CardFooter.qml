import QtQuick
import QtQuick.Layouts
import Vesk.Design

// A card's bottom strip: a hairline across the full width, then the caller's items in
// one row, centred vertically 8 apart, `inset` in from both sides and 8 above and
// below. A flexible space is an `Item { Layout.fillWidth: true }`.
Item {
    id: root
    property real inset: 10
    default property alias content: row.data
    implicitWidth: row.implicitWidth + 2 * inset
    implicitHeight: 1 + 8 + row.implicitHeight + 8

    Rectangle {
        width: root.width
        height: 1
        color: Design.line
    }
    RowLayout {
        id: row
        x: root.inset
        y: 1 + 8
        width: Math.max(0, root.width - 2 * root.inset)
        spacing: 8
    }
}
