import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// The on/paused switch with an optional label before or after it. The switch follows
// `model.on`; a flip only asks the model, which calls its owner.
RowLayout {
    id: root
    property var model
    spacing: 8

    PlainText {
        objectName: "switchLabelBefore"
        visible: !!root.model && root.model.labelled && !root.model.labelAfter
        text: root.model ? root.model.label : ""
        font.pixelSize: 13
        color: Design.textSecondary
        // One line at its own width; where the row is too short for it (a pause since
        // another day in the Home sidebar) it wraps rather than push the switch out.
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        Layout.alignment: Qt.AlignVCenter
    }
    Item {
        visible: !!root.model && root.model.spread
        Layout.fillWidth: true
        Layout.minimumWidth: 6
    }
    TolmSwitch {
        id: toggle
        objectName: "lookingSwitch"
        small: !!root.model && root.model.small
        day: true
        checked: !!root.model && root.model.on
        text: root.model ? root.model.switchTitle : ""
        onToggled: if (root.model) root.model.flip()
        Layout.alignment: Qt.AlignVCenter
    }
    PlainText {
        objectName: "switchLabelAfter"
        visible: !!root.model && root.model.labelled && root.model.labelAfter
        text: root.model ? root.model.label : ""
        font.pixelSize: 13
        color: Design.textSecondary
        // One line at its own width; where the row is too short for it (a pause since
        // another day in the Home sidebar) it wraps rather than push the switch out.
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        Layout.alignment: Qt.AlignVCenter
    }
    HoverHandler { id: hover }
    PlainToolTip { text: root.model ? root.model.tooltip : ""; shown: hover.hovered }
}
