import QtQuick
import Vesk.Design

// The AI chats step: where a chat app shows a chat's name, taught once per app.
Column {
    id: root
    property var model
    // The rows of the AI chat apps.
    property Component rows: null
    width: parent ? parent.width : 0
    spacing: 16

    Reveal {
        index: 0
        width: root.width
        Column {
            width: root.width
            spacing: 6
            PageTitle { width: root.width; text: root.model.texts.chatsTitle }
            PlainText {
                width: root.width
                text: root.model.texts.chatsBody
                font.pixelSize: 13
                color: Design.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }
    Reveal {
        index: 1
        width: root.width
        Bezel {
            lifted: false
            Loader {
                objectName: "chatRowsSlot"
                width: root.width - 8
                sourceComponent: root.rows
            }
        }
    }
    Reveal {
        index: 2
        width: root.width
        Row {
            spacing: 8
            IconImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "skipped"
                size: 13
                tint: Design.textSecondary
            }
            PlainText {
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.texts.chatsPrivacy
                font.pixelSize: 13
                color: Design.textSecondary
            }
        }
    }
    Reveal {
        index: 2
        width: root.width
        PlainText {
            width: root.width
            text: root.model.texts.chatsBrowser
            font.pixelSize: 13
            color: Design.textSecondary
            wrapMode: Text.Wrap
        }
    }
}
