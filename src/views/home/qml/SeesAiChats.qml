import QtQuick
import Vesk.Design
import "../setup"

// "Your AI chats": only the chat's name is kept; the installed AI chat apps in a
// panel (none: no panel), and the note that browser chats need nothing.
Column {
    id: root
    property var model
    spacing: 10

    PlainText {
        objectName: "aiChatsLead"
        width: root.width
        wrapMode: Text.Wrap
        text: root.model.aiChatsLead
        font.pixelSize: Design.sizeSmall
    }
    BezelPanel {
        objectName: "aiChatRows"
        visible: root.model.aiChatApps.length > 0
        width: root.width
        height: visible ? implicitHeight : 0
        AIChatRows {
            width: root.width - 8
            seeing: root.model.seeing
            apps: root.model.aiChatApps
            showName: (bundleID, name) => root.model.teach(bundleID, name)
        }
    }
    PlainText {
        objectName: "aiChatsTail"
        width: root.width
        wrapMode: Text.Wrap
        text: root.model.aiChatsTail
        font.pixelSize: Design.sizeSmall
    }
}
