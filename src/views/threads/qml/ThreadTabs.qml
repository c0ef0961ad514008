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
    // The folded list is still fading out.
    property bool fading: false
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
        // stays loaded while it fades out.
        Loader {
            id: list
            objectName: "trailLoader"
            active: root.unfolded || root.fading
            visible: active
            width: root.width
            height: active && item ? item.implicitHeight + (root.model && root.model.hero ? 0 : 6) : 0
            sourceComponent: TrailList {
                property bool appeared: false
                width: list.width
                model: root.model ? root.model.trail : null
                opacity: root.unfolded && appeared ? 1 : 0
                Component.onCompleted: appeared = true
                onOpacityChanged: root.fading = opacity > 0 && !root.unfolded
                UnfoldMotion on opacity { enabled: !Design.reduceMotion && !root.inCard }
            }
        }
    }
}
