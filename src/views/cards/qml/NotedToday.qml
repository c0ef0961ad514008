import QtQuick
import Vesk.Design
import Vesk.Views

// "Not in a thread yet" over one trail row per entry; a row opens its place.
Column {
    id: root
    property var model
    spacing: 0
    Item {
        width: root.width
        height: heading.implicitHeight + 8 + 4
        StyledText {
            id: heading
            x: 10
            y: 8
            width: root.width - 10
            size: Design.sizeMeta
            text: root.model ? root.model.heading : ""
        }
    }
    Repeater {
        model: root.model ? root.model.rows : []
        TrailRow {
            required property var modelData
            x: 2
            width: root.width - 4
            model: modelData
        }
    }
}
