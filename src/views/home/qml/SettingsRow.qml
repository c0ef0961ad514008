import QtQuick
import Vesk.Design

// One row of a settings block: the title (and a caption under it, wrapping) on the
// leading side taking the free width, the row's control at its own size on the
// trailing side, 12 between them, the whole padded 10 on every side. In a page too
// narrow for both side by side, the control goes under the label, at the trailing edge.
Item {
    id: root
    property string title
    property string caption
    default property alias control: slot.data
    readonly property Item controlItem: slot.children.length > 0 && slot.children[0].visible ? slot.children[0] : null
    // The room the label needs beside the control: its title on one line, at least 120.
    readonly property real labelNeed: Math.max(titleText.implicitWidth, 120)
    readonly property bool stacked: controlItem !== null && controlItem.width + 12 + labelNeed + 20 > width

    implicitHeight: (stacked ? label.implicitHeight + 8 + slot.height : Math.max(label.implicitHeight, slot.height)) + 20

    Column {
        id: label
        x: 10
        y: root.stacked ? 10 : (root.height - height) / 2
        width: Math.max(0, root.width - 20 - (root.controlItem && !root.stacked ? root.controlItem.width + 12 : 0))
        spacing: 1
        PlainText {
            id: titleText
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Design.textPrimary
        }
        PlainText {
            visible: root.caption.length > 0
            width: parent.width
            text: root.caption
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Design.textSecondary
        }
    }
    Item {
        id: slot
        width: root.controlItem ? root.controlItem.width : 0
        height: root.controlItem ? root.controlItem.height : 0
        x: root.width - 10 - width
        y: root.stacked ? label.y + label.height + 8 : (root.height - height) / 2
    }
}
