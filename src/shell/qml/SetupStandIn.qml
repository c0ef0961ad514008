import QtQuick
import Vesk.Design

// The first-run view until its own exists: its inputs under their final names and the
// way to finish.
Rectangle {
    id: root
    objectName: "setupView"
    property var state
    property var seeing
    property var threads
    property var account
    property var actions
    property int seesStep: 1
    property int accountStep: 2
    property int chatsStep: 5
    property int lastStep: 6
    property var aiApps: []
    property var installed: []
    property var days: []
    property var times: []

    color: Design.windowBackground
    implicitWidth: 600
    implicitHeight: finish.y + finish.height + 24

    PlainText {
        id: heading
        x: 24
        y: 24
        width: root.width - 48
        text: "Set up Vesk"
        font.pixelSize: Design.sizeSection
        font.weight: Font.DemiBold
    }
    TolmButton {
        id: finish
        objectName: "finishButton"
        x: 24
        y: heading.y + heading.height + 16
        kind: "primary"
        text: "Done"
        onClicked: if (root.actions) root.actions.finish()
    }
}
