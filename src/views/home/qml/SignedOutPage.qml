import QtQuick
import Vesk.Design

// The sign-in block at the top of the settings tab while the sign-in gate is on: the
// sign-in panel in a raised bezel and the line that noting goes on meanwhile. A fresh
// panel is made each time the page is shown.
Item {
    id: root
    // The shared account store, handed to the sign-in panel.
    property var account
    // The line under the panel (from the model).
    property string line
    // What keeps the sign-in and the keyring apart, above the panel (from the model).
    property string keyringLine
    // The sign-in panel, made with `account`; until it exists the bezel stays empty.
    property Component signInPanel: null

    implicitHeight: 60 + stack.height + 40

    Column {
        id: stack
        readonly property real room: Math.max(0, root.width - 36 - 36)
        // Centred in the width given, each item at most 520 wide and leading-aligned.
        width: Math.min(room, 520)
        x: 36 + (room - width) / 2
        y: 60
        spacing: 16
        // The keyring's line, with the warning mark of the account page's problem lines.
        Row {
            objectName: "signedOutKeyringLine"
            visible: root.keyringLine.length > 0
            width: stack.width
            spacing: 7
            IconImage {
                name: "warning"
                size: 13
                tint: Design.textPrimary
                y: Math.max(0, (keyringText.font.pixelSize * 1.3 - height) / 2)
            }
            PlainText {
                id: keyringText
                width: stack.width - 20
                text: root.keyringLine
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Design.textPrimary
            }
        }
        Bezel {
            id: bezel
            objectName: "signedOutBezel"
            lifted: true
            width: stack.width
            height: panelHolder.height + 8
            Item {
                id: panelHolder
                width: bezel.width - 8
                height: (panelLoader.item ? panelLoader.item.implicitHeight : 0) + 56
                Loader {
                    id: panelLoader
                    x: 28
                    y: 28
                    width: parent.width - 56
                    sourceComponent: root.signInPanel
                    onLoaded: if (item.hasOwnProperty("account")) item.account = root.account
                }
            }
        }
        PlainText {
            objectName: "signedOutLine"
            width: stack.width
            text: root.line
            font.pixelSize: 13
            color: Design.textSecondary
            wrapMode: Text.Wrap
        }
    }
}
