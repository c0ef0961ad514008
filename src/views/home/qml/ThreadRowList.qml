import QtQuick
import Vesk.Design
import Vesk.Views

// The home tab's thread rows of one list, one under the other without space: an open
// thread's row with its tab list unfolding under it, a closed thread's row alone.
Column {
    id: root
    // A HomeRowList.
    property var model
    // A row changed its place (a thread closed from the list settles among the closed
    // ones): the rows move there with the standard spring, at once under reduce motion.
    property bool reordered: false
    readonly property bool moving: reorder.running

    Connections {
        target: root.model
        function onRowsMoved() { root.reordered = !Design.reduceMotion; }
    }
    function endReorder() {
        if (!reorder.running)
            root.reordered = false;
    }
    move: Transition {
        id: reorder
        enabled: root.reordered
        // A move started while rows still move (a close undone at once) stops the running
        // ones first: the motion ends only once none is left, after the rows were laid
        // out, or the rows still to start would find no transition.
        onRunningChanged: if (!running) Qt.callLater(root.endReorder)
        NumberAnimation { properties: "y"; duration: Design.smoothSpringMs; easing: Design.smoothSpring }
    }

    Repeater {
        model: root.model
        delegate: Loader {
            id: slot
            required property var row
            required property var tabs
            width: root.width
            sourceComponent: slot.tabs ? withTabs : alone

            Component {
                id: withTabs
                ThreadTabs {
                    width: slot.width
                    model: slot.tabs
                    HomeThreadRow {
                        width: slot.width
                        model: slot.row
                    }
                }
            }
            Component {
                id: alone
                HomeThreadRow {
                    width: slot.width
                    model: slot.row
                }
            }
        }
    }
}
