import QtQuick
import Vesk.Design

// The evening, morning and welcome-back cards until their own views exist: the card's
// heading and the way to close it. Its inputs are set by the presenter.
Item {
    id: root
    objectName: "sideCard"
    property string heading
    property var brain
    property var threads
    property var state
    property var actions
    // The welcome-back card's own inputs.
    property int minutes: 0
    property string threadID
    property var alsoToday: []

    implicitWidth: 400
    implicitHeight: close.y + close.height + 16

    PlainText {
        id: title
        x: 16
        y: 16
        width: root.width - 32
        text: root.heading
        font.pixelSize: Design.sizeSection
        font.weight: Font.DemiBold
    }
    TolmButton {
        id: close
        objectName: "closeButton"
        x: 16
        y: title.y + title.height + 12
        text: "Not now"
        onClicked: if (root.actions) root.actions.close()
    }
}
