import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design

// Step 3: the workdays, when the day starts and stops, and opening at login.
Column {
    id: root
    property var model
    width: parent ? parent.width : 0
    spacing: 18

    Reveal {
        index: 0
        width: root.width
        PageTitle { width: root.width; text: root.model.texts.workdayTitle }
    }
    Reveal {
        index: 1
        width: root.width
        Row {
            objectName: "dayButtons"
            spacing: 4
            Repeater {
                model: root.model.days
                delegate: TolmButton {
                    required property var modelData
                    objectName: "day" + modelData.number
                    kind: "plain"
                    small: true
                    choice: "toggle"
                    selected: modelData.selected
                    text: modelData.name
                    onClicked: root.model.toggleWorkday(modelData.selected, modelData.number)
                }
            }
        }
    }
    Reveal {
        index: 2
        width: root.width
        Row {
            spacing: 20
            TimeColumn {
                objectName: "startColumn"
                label: root.model.texts.start
                times: root.model.times
                value: root.model.startTime
                onChosen: (time) => root.model.startTime = time
            }
            TimeColumn {
                objectName: "stopColumn"
                label: root.model.texts.stop
                times: root.model.times
                value: root.model.stopTime
                onChosen: (time) => root.model.stopTime = time
            }
        }
    }
    Reveal {
        index: 3
        width: root.width
        AccentBar {
            objectName: "workdaySentence"
            width: root.width
            text: root.model.workdaySentence
            font.pixelSize: 13
            color: Design.textPrimary
        }
    }
    Reveal {
        index: 3
        width: root.width
        Row {
            spacing: 12
            TolmSwitch {
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.texts.login
                checked: root.model.openAtLogin
                onToggled: root.model.openAtLogin = !root.model.openAtLogin
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                PlainText {
                    text: root.model.texts.login
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Design.textPrimary
                }
                StyledText {
                    size: Design.sizeSmall
                    text: root.model.texts.loginBody
                }
            }
        }
    }
    StyledText {
        objectName: "workdayProblem"
        visible: root.model.workdayProblem.length > 0
        width: root.width
        size: Design.sizeSmall
        text: root.model.workdayProblem
        wrapMode: Text.Wrap
    }
}
