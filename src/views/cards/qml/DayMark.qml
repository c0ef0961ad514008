import QtQuick
import Vesk.Design
import Vesk.Views

// The round time-of-day mark beside a card's title: an icon on a filled circle whose
// colours follow `time` ("any", "sunrise", "sunset", "blueHour"). The title beside it
// carries the meaning, so the mark is hidden from assistive tools.
Item {
    id: root
    property string icon
    property string time: "any"
    readonly property var look: CardLooks.dayMark(time)
    implicitWidth: 44
    implicitHeight: 44
    width: 44
    height: 44
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: { Design.dark; Design.highContrast; return Design[root.look.circle]; }
    }
    IconImage {
        anchors.centerIn: parent
        name: root.icon
        size: 22
        tint: { Design.dark; Design.highContrast; return Design[root.look.icon]; }
    }
}
