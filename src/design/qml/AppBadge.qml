import QtQuick
import Vesk.Design

// An application's icon by bundle id; the generic application icon when none is
// installed; a thread mark for the empty id.
Item {
    id: root
    property string bundleID
    property real size: 24
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    readonly property var badge: Design.appBadge(bundleID)

    Image {
        anchors.fill: parent
        visible: root.badge.kind !== "mark"
        source: visible ? root.badge.source : ""
        sourceSize.width: Math.ceil(root.size * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(root.size * Screen.devicePixelRatio)
        fillMode: Image.Stretch
        smooth: true
        opacity: root.badge.kind === "generic" ? 0.6 : 1
    }
    ThreadMark {
        anchors.centerIn: parent
        visible: root.badge.kind === "mark"
        size: root.size * 0.7
        color: Design.textTertiary
    }
}
