import QtQuick
import Vesk.Design

// A toast: a dot (or the warning mark for a missed place), the title and an
// optional detail, in a framed box with a transparent margin of 10 around it.
// Laid out with bindings only, so its size is known as soon as its texts are set.
Item {
    id: root
    property string title
    property string detail
    property bool missed: false
    // Set by the panel: 340 when the row has a fixed width, else 0 (as wide as the text).
    property real rowWidth: 0
    readonly property bool hasDetail: detail.length > 0
    readonly property real markWidth: missed ? 15 : 6
    readonly property real textWidth: rowWidth > 0 ? rowWidth - markWidth - 10
                                                   : Math.ceil(Math.max(titleText.implicitWidth, hasDetail ? detailText.implicitWidth : 0))
    readonly property real textHeight: titleText.height + (hasDetail ? 2 + detailText.height : 0)
    readonly property real rowHeight: Math.max(textHeight, markWidth)
    implicitWidth: markWidth + 10 + textWidth + 28 + 20
    implicitHeight: rowHeight + 20 + 20

    // The window's own shadow: the tight one, which fits in the margin.
    SoftShadow {
        anchors.fill: box
        radius: 8
        contactOnly: true
    }
    Rectangle {
        id: box
        x: 10
        y: 10
        width: root.width - 20
        height: root.height - 20
        radius: 8
        color: root.missed ? Design.accentSoft : Design.surface
        border.width: 1
        border.color: Design.line

        Item {
            id: mark
            objectName: "mark"
            x: 14
            width: root.markWidth
            height: root.markWidth
            // Top-aligned with a detail (the dot in line with the first text line), else
            // centred; the warning mark sits 1 lower in both.
            y: 10 + (root.hasDetail ? (root.missed ? 1 : 6) : (root.rowHeight - height) / 2 + (root.missed ? 1 : 0))
            IconImage {
                visible: root.missed
                name: "warning"
                size: 15
                tint: Design.textPrimary
            }
            Rectangle {
                visible: !root.missed
                anchors.fill: parent
                radius: 3
                color: Design.accent
            }
        }
        PlainText {
            id: titleText
            objectName: "title"
            x: 14 + root.markWidth + 10
            y: 10 + (root.hasDetail ? 0 : (root.rowHeight - root.textHeight) / 2)
            width: root.textWidth
            text: root.title
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(font.pixelSize * 1.2) + 4
            font.pixelSize: 13
            font.weight: root.missed ? Font.DemiBold : Font.Normal
            color: Design.textPrimary
        }
        PlainText {
            id: detailText
            visible: root.hasDetail
            x: titleText.x
            y: titleText.y + titleText.height + 2
            width: root.textWidth
            text: root.detail
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(font.pixelSize * 1.2) + 4
            font.pixelSize: 13
            color: Design.textSecondary
        }
    }
}
