import QtQuick
import Vesk.Design

// A staggered entrance: the item fades in and rises 6 into place, later for a
// higher index (at most 8 steps of 45 ms); at once under reduce motion.
Item {
    id: root
    property int index: 0
    property bool shown: Design.previewRun
    default property alias content: holder.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null
    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.shown ? 1 : 0
        y: root.shown ? 0 : 6
        Behavior on opacity {
            enabled: !Design.reduceMotion
            NumberAnimation { duration: Design.smoothSpringMs; easing: Design.smoothSpring }
        }
        Behavior on y {
            enabled: !Design.reduceMotion
            NumberAnimation { duration: Design.smoothSpringMs; easing: Design.smoothSpring }
        }
    }
    Timer {
        id: delay
        interval: Design.revealDelayMs(root.index)
        onTriggered: root.shown = true
    }
    Component.onCompleted: {
        if (root.shown)
            return;
        if (Design.reduceMotion)
            root.shown = true;
        else
            delay.start();
    }
}
