import QtQuick
import Vesk.Design
import Vesk.Views

// One place of a thread on one line: an optional lead word, the app's icon and the
// place text, cut in the middle so the app's name and the time stay in view.
Item {
    id: root
    property string lead
    property string bundleID
    // The place text (and " · " and the time when there is one), and the place text
    // alone as the help text.
    property string text
    property string tooltip
    implicitWidth: place.x + place.implicitWidth
    implicitHeight: row.implicitHeight
    Row {
        id: row
        spacing: 6
        PlainText {
            visible: root.lead.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.lead
            color: Design.textTertiary
        }
        AppBadge {
            anchors.verticalCenter: parent.verticalCenter
            bundleID: root.bundleID
            size: 16
        }
        PlainText {
            id: place
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, root.width - x))
            text: root.text
            color: Design.textSecondary
            maximumLineCount: 1
            elide: Text.ElideMiddle
            HoverHandler { id: hover }
            PlainToolTip { text: root.tooltip; shown: hover.hovered }
        }
    }
}
