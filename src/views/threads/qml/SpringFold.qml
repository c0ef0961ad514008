import QtQuick
import Vesk.Design

// A part that comes and goes: it opens from no height to its content's and fades in,
// and closes and fades out the same way, moved by the standard spring (the quick one
// when `quick`). At once while the desktop asks for reduced motion, while `instant`,
// and on closing when `closesAtOnce`. While it closes it still shows its content, so
// the caller keeps what that content says (`LastText`); it takes no clicks then.
Item {
    id: root
    property bool shown: false
    property bool quick: false
    property bool instant: false
    property bool closesAtOnce: false
    default property alias content: holder.data
    // 0 closed, 1 open; in between while it moves (the quick spring overshoots a little).
    property real openness: 0
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null
    // A part shown with its card does not open: it is there from the first frame.
    property bool created: false

    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? Math.max(0, contentItem.height * openness) : 0
    height: implicitHeight
    // Shown, it counts as there from its first frame (its keys work while it opens).
    visible: shown || openness > 0
    enabled: shown
    opacity: Math.min(1, Math.max(0, openness))
    clip: openness < 1

    Component.onCompleted: {
        openness = shown ? 1 : 0;
        created = true;
    }
    onShownChanged: {
        if (!created)
            return;
        const target = shown ? 1 : 0;
        if (Design.reduceMotion || instant || (!shown && closesAtOnce)) {
            motion.stop();
            openness = target;
            return;
        }
        motion.to = target;
        motion.restart();
    }

    NumberAnimation {
        id: motion
        target: root
        property: "openness"
        duration: root.quick ? Design.quickSpringMs : Design.smoothSpringMs
        easing: root.quick ? Design.quickSpring : Design.smoothSpring
    }
    Item {
        id: holder
        width: root.width
        height: root.contentItem ? root.contentItem.height : 0
    }
}
