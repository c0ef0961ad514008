import QtQuick
import Vesk.Design
import Vesk.Views

// A thread's row (the caller's, as this item's children) with the thread's tab list
// unfolded under it. The caller places `TabIcons { model: tabs.model }` in its row
// where it likes; its `model` is the ThreadTabsModel of the thread.
Item {
    id: root
    property var model
    default property alias row: rowHolder.data
    readonly property bool unfolded: !!model && model.isUnfolded
    // Inside a card the list opens and closes at once, unless the card asks otherwise
    // (the resume card's large heading).
    property bool inCard: ViewEnvironment.inCard
    // The list's opacity: it moves with the unfold motion both ways, and the list stays
    // loaded until it has faded out.
    property real listOpacity: unfolded ? 1 : 0
    UnfoldMotion on listOpacity { enabled: !Design.reduceMotion && !root.inCard }
    implicitWidth: rowHolder.childrenRect.width
    implicitHeight: column.implicitHeight

    ThreadUnfold {
        anchors.fill: parent
        open: root.unfolded && !root.model.hero
    }
    Column {
        id: column
        width: root.width
        spacing: root.model && root.model.hero ? 12 : 0
        Item {
            id: rowHolder
            width: root.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
        // The list comes and goes with the unfold motion (at once in a card): it
        // stays loaded while it fades out, and its room opens and shuts with it, so the
        // rows under it move instead of jumping.
        Loader {
            id: list
            objectName: "trailLoader"
            active: root.unfolded || root.listOpacity > 0
            visible: active
            width: root.width
            clip: root.listOpacity < 1
            height: active && item
                ? (item.implicitHeight + (root.model && root.model.hero ? 0 : 6)) * Math.min(1, root.listOpacity) : 0
            sourceComponent: TrailList {
                width: list.width
                model: root.model ? root.model.trail : null
                opacity: root.listOpacity
            }
        }
    }
}
