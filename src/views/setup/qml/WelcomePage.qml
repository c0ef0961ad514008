import QtQuick
import Vesk.Design

// Step 0: what the program is, and a warning when it runs from the download.
Column {
    id: root
    property var model
    width: parent ? parent.width : 0
    spacing: 14

    Reveal {
        index: 1
        width: root.width
        PlainText {
            width: root.width
            text: root.model.texts.welcomeTitle
            font.family: Design.displayFamily
            font.pixelSize: 26
            font.weight: Font.Bold
            font.letterSpacing: Design.tracking(26)
            color: Design.textPrimary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
    }
    AccentBar {
        objectName: "downloadWarning"
        visible: root.model.runsFromDownload
        width: root.width
        text: root.model.texts.download
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Design.textPrimary
    }
    Reveal {
        index: 2
        width: root.width
        PlainText {
            width: root.width
            text: root.model.texts.welcomeBody
            font.pixelSize: 15
            color: Design.textPrimary
            wrapMode: Text.Wrap
        }
    }
    Reveal {
        index: 3
        width: root.width
        Column {
            width: root.width
            topPadding: 6
            spacing: 8
            Repeater {
                model: root.model.texts.welcomeList
                delegate: Row {
                    required property string modelData
                    required property int index
                    spacing: 10
                    Rectangle {
                        y: 3
                        width: 3
                        height: 12
                        radius: 1.5
                        color: Design.threadRampColor(index * 0.5)
                    }
                    PlainText {
                        width: root.width - 13
                        text: modelData
                        font.pixelSize: 13
                        color: Design.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
