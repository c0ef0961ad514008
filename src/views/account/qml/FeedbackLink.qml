import QtQuick
import Vesk.Design
import Vesk.Views

// The feedback link: a quiet line of text that opens a feedback e-mail.
PlainText {
    id: root
    objectName: "feedbackLink"
    property var model
    text: root.model ? root.model.text : ""
    font.pixelSize: 12
    font.underline: area.containsMouse
    color: area.containsMouse ? Design.textPrimary : Design.textSecondary
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: if (root.model) root.model.open()
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: if (root.model) root.model.open()
    }
    PlainToolTip { text: root.model ? root.model.help : ""; shown: area.containsMouse }
}
