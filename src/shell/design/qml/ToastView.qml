import QtQuick
import Vesk.Design

// A toast: a dot (or the warning mark for a missed place), the title and an
// optional detail, in a framed box with a transparent margin of 10 around it.
Item {
    id: root
    property string title
    property string detail
    property bool missed: false
    // Set by the panel: 340 when the row has a fixed width, else 0 (as wide as the text).
    property real rowWidth: 0
    readonly property bool hasDetail: detail.length > 0
    implicitWidth: box.width + 20
    implicitHeight: box.height + 20

    Rectangle {
        id: box
        x: 10
        y: 10
        width: row.width + 28
        height: row.height + 20
        radius: 8
        color: root.missed ? Design.accentSoft : Design.surface
        border.width: 1
        border.color: Design.line

        Row {
            id: row
            x: 14
            y: 10
            spacing: 10
            width: root.rowWidth > 0 ? root.rowWidth : implicitWidth

            Item {
                id: mark
                width: root.missed ? 15 : 6
                height: root.missed ? 15 : 6
                y: root.missed ? 1 : (root.hasDetail ? 6 : (texts.height - height) / 2)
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
            Column {
                id: texts
                spacing: 2
                width: root.rowWidth > 0 ? root.rowWidth - mark.width - row.spacing : Math.max(titleText.implicitWidth, detailText.implicitWidth)
                y: root.hasDetail || root.missed ? 0 : 0
                PlainText {
                    id: titleText
                    text: root.title
                    width: parent.width
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize * 1.2 + 4
                    font.pixelSize: 13
                    font.weight: root.missed ? Font.DemiBold : Font.Normal
                    color: Design.textPrimary
                }
                PlainText {
                    id: detailText
                    visible: root.hasDetail
                    text: root.detail
                    width: parent.width
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize * 1.2 + 4
                    font.pixelSize: 13
                    color: Design.textSecondary
                }
            }
        }
    }
}
