import QtQuick
import Vesk.Design

// "Your AI chats": only the chat's name is kept; the installed AI chat apps, when
// their rows are given, and the note that browser chats need nothing.
Column {
    id: root
    property var model
    property Component rows: null
    spacing: 10

    PlainText {
        objectName: "aiChatsLead"
        width: root.width
        wrapMode: Text.Wrap
        text: root.model.aiChatsLead
        font.pixelSize: Design.sizeSmall
    }
    Loader {
        objectName: "aiChatRows"
        active: root.rows !== null
        visible: active && item !== null && item.implicitHeight > 0
        width: root.width
        height: visible ? item.implicitHeight : 0
        sourceComponent: root.rows
    }
    PlainText {
        objectName: "aiChatsTail"
        width: root.width
        wrapMode: Text.Wrap
        text: root.model.aiChatsTail
        font.pixelSize: Design.sizeSmall
    }
}
