import QtQuick
import Vesk.Design

// The titled block the Home pages are built from: a heading line (the title, an
// optional short caption on the title's first baseline, an optional control at the
// trailing end) and, 10 below it, the block's rows. No frame, fill or inset of its own.
Item {
    id: root
    property string title
    // The caption beside the title; empty or absent shows none and takes no room.
    property string small
    // Where a view sends the keyboard to the section's heading (empty: nowhere).
    property string headingKey: ""
    // The control at the trailing end of the heading line, if any.
    property alias accessory: accessorySlot.data
    // The rows, stacked as given, as wide as the section.
    default property alias content: rows.data
    readonly property Item accessoryItem: accessorySlot.children.length > 0 ? accessorySlot.children[0] : null

    implicitWidth: Math.max(heading.naturalWidth, rows.implicitWidth)
    implicitHeight: rows.y + rows.implicitHeight

    Item {
        id: heading
        readonly property real naturalWidth: title.implicitWidth
            + (caption.visible ? 10 + caption.implicitWidth : 0)
            + (root.accessoryItem ? 10 + accessorySlot.width : 0)
        width: root.width
        height: Math.max(title.height, caption.visible ? caption.y + caption.height : 0,
            accessorySlot.y + accessorySlot.height)

        Text {
            id: title
            // The title keeps its room first; only the accessory comes before it. A
            // title longer than a narrow window wraps rather than losing its end.
            width: Math.min(implicitWidth, Math.max(0, heading.width
                - (root.accessoryItem ? 10 + accessorySlot.width : 0)))
            textFormat: Text.PlainText
            text: root.title
            wrapMode: Text.Wrap
            font.family: Design.displayFamily
            font.pixelSize: Design.sizeSection
            font.weight: Font.DemiBold
            font.letterSpacing: { Design.fontSetId; return Design.tracking(Design.sizeSection); }
            color: Design.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: root.title
            readonly property string keyboardKey: root.headingKey
        }
        StyledText {
            id: caption
            visible: root.small.length > 0
            size: Design.sizeSmall
            text: root.small
            // One line whatever its length: what does not fit is cut at the end.
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideRight
            width: Math.max(0, Math.min(implicitWidth, heading.width - x
                - (root.accessoryItem ? 10 + accessorySlot.width : 0)))
            x: title.width + 10
            // On the title's first baseline, not centred on it.
            y: title.baselineOffset - baselineOffset
        }
        Item {
            id: accessorySlot
            readonly property real childBaseline: root.accessoryItem ? root.accessoryItem.baselineOffset : 0
            width: root.accessoryItem ? root.accessoryItem.width : 0
            height: root.accessoryItem ? root.accessoryItem.height : 0
            x: heading.width - width
            // A control with a text line sits on the title's baseline; one without,
            // centred on the title.
            y: childBaseline > 0 ? Math.max(0, title.baselineOffset - childBaseline)
                                 : Math.max(0, (title.height - height) / 2)
        }
    }
    Column {
        id: rows
        y: heading.height + 10
        width: root.width
    }
}
