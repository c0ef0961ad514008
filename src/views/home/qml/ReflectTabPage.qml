import QtQuick
import Vesk.Design
import Vesk.Views

// "Your days": the week box (or a line while there is no week to sum up), then one
// section per day with something to show, newest first. The look back is built when
// the page appears.
Column {
    id: root
    // A ReflectTabView.
    property var model
    spacing: 30
    Component.onCompleted: if (root.model) root.model.reload()

    WeekBox {
        objectName: "weekBox"
        visible: root.model !== null && root.model.loaded && root.model.weekBox !== null
        width: root.width
        height: visible ? implicitHeight : 0
        box: root.model ? root.model.weekBox : null
    }
    PlainText {
        objectName: "reflectEmpty"
        visible: root.model !== null && root.model.loaded && root.model.weekBox === null
        width: root.width
        text: root.model ? root.model.emptyText : ""
        font.family: Design.textFamily
        font.pixelSize: 15
        color: Design.textPrimary
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.model
        // The model's `day` role fills the section's own `day`.
        delegate: ReflectDaySection {
            required day
            width: root.width
        }
    }
}
