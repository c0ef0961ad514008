import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// One place of a thread on one line: an optional lead word, the app's icon and the
// place text, cut in the middle so the app's name and the time stay in view.
RowLayout {
    id: root
    property string lead
    property string bundleID
    // The place text (and " · " and the time when there is one), and the place text
    // alone as the help text.
    property string text
    property string tooltip
    spacing: 6
    PlainText {
        visible: root.lead.length > 0
        text: root.lead
        color: Design.textTertiary
        Layout.alignment: Qt.AlignVCenter | Qt.AlignLeft
    }
    AppBadge {
        bundleID: root.bundleID
        size: 16
        Layout.alignment: Qt.AlignVCenter | Qt.AlignLeft
    }
    PlainText {
        id: place
        text: root.text
        color: Design.textSecondary
        maximumLineCount: 1
        elide: Text.ElideMiddle
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        Layout.alignment: Qt.AlignVCenter | Qt.AlignLeft
        HoverHandler { id: hover }
        PlainToolTip { text: root.tooltip; shown: hover.hovered }
    }
}
