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
        x: (root.model ? root.model.indent : 0) + 12
        width: Math.max(0, root.width - x)
        spacing: 0
        Repeater {
            model: root.model ? root.model.rows : []
            TrailRow {
                width: column.width
                model: modelData
            }
        }
        PressStyle {
            id: more
            objectName: "trailButton"
            visible: root.model ? root.model.hasButton : false
            implicitWidth: moreLabel.implicitWidth + 16
            implicitHeight: moreLabel.implicitHeight + 10
            width: implicitWidth
            height: visible ? implicitHeight : 0
            onClicked: if (root.model) root.model.toggleAll()
            Accessible.role: Accessible.Button
            Accessible.name: root.model ? root.model.buttonTitle : ""
            Accessible.onPressAction: if (root.model) root.model.toggleAll()
            PlainText {
                id: moreLabel
                x: 8
                y: 5
                text: root.model ? root.model.buttonTitle : ""
                font.weight: Font.DemiBold
                color: Design.accent
            }
        }
    }
    Rectangle {
        x: root.model ? root.model.indent : 0
        y: 4
        width: 1
        height: Math.max(0, column.height - 8)
        color: Design.line
    }
}
