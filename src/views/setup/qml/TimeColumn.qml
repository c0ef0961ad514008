import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design

// A time picker under its label. A stored time that is not among the choices shows no
// chosen entry; only the user's own choice is reported.
Column {
    id: root
    property string label
    property var times: []
    property string value
    signal chosen(string time)
    spacing: 6

    StyledText {
        size: Design.sizeMeta
        text: root.label
    }
    ComboBox {
        id: box
        objectName: "picker"
        model: root.times
        currentIndex: root.times.indexOf(root.value)
        displayText: currentIndex >= 0 ? currentText : ""
        implicitWidth: 96
        font.family: Design.hasMonoFamily ? Design.figureFamily : Design.textFamily
        font.pixelSize: 13
        font.features: { "tnum": 1 }
        Accessible.name: root.label
        onActivated: (index) => root.chosen(root.times[index])
    }
}
