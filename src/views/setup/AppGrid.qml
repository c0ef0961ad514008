import QtQuick
import Vesk.Design

// The app tiles of one section: `columns` equal columns, 10 apart both ways.
Grid {
    id: root
    property var picker
    property var apps: []
    property var look
    columns: picker ? picker.columns : 5
    spacing: 10
    readonly property real cell: Math.max(10, (width - (columns - 1) * spacing) / columns)

    Repeater {
        model: root.apps
        AppTile {
            width: root.cell
            tile: modelData
            look: root.look
            onClicked: root.picker.toggle(modelData.id)
        }
    }
}
