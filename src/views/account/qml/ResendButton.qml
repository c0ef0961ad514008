import QtQuick
import Vesk.Design

// "Send a new code" with its countdown; its model decides the label and when it works.
TolmButton {
    id: root
    property var model
    kind: "quiet"
    small: true
    // The countdown's digits keep one width, so the buttons beside it stay put.
    figures: true
    text: model ? model.label : ""
    enabled: model ? model.enabled : false
    onClicked: model.press()
}
