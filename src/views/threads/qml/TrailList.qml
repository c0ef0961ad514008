import QtQuick
import Vesk.Design
import Vesk.Views

// The unfolded list of a thread's tabs behind a thin line that ties them to the thread
// above; "See all" shows the rest.
Item {
    id: root
    property var model
    implicitWidth: column.x + column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        x: root.model.indent + 12
        width: Math.max(0, root.width - x)
        spacing: 0
        Repeater {
            model: root.model.rows
            TrailRow {
                width: column.width
                model: modelData
            }
        }
        PressStyle {
            id: more
            objectName: "trailButton"
            visible: root.model.hasButton
            implicitWidth: moreLabel.implicitWidth + 16
            implicitHeight: moreLabel.implicitHeight + 10
            width: implicitWidth
            height: visible ? implicitHeight : 0
            onClicked: root.model.toggleAll()
            Accessible.role: Accessible.Button
            Accessible.name: root.model.buttonTitle
            Accessible.onPressAction: root.model.toggleAll()
            PlainText {
                id: moreLabel
                x: 8
                y: 5
                text: root.model.buttonTitle
                font.weight: Font.DemiBold
                color: Design.accent
            }
        }
    }
    Rectangle {
        x: root.model.indent
        y: 4
        width: 1
        height: Math.max(0, column.height - 8)
        color: Design.line
    }
}
