import QtQuick
import Vesk.Design

// Step 1: what is kept and what is sent, the illustration, and the accessibility block.
Column {
    id: root
    property var model
    property Component illustration: null
    width: parent ? parent.width : 0
    spacing: 18

    Reveal {
        index: 0
        width: root.width
        PageTitle { width: root.width; text: root.model.texts.seesTitle }
    }
    Reveal {
        index: 1
        width: root.width
        visible: root.illustration !== null
        Loader {
            objectName: "illustrationSlot"
            width: root.width
            sourceComponent: root.illustration
        }
    }
    Reveal {
        index: 1
        width: root.width
        PlainText {
            width: root.width
            text: root.model.texts.seesBody
            font.pixelSize: 13
            color: Design.textPrimary
            wrapMode: Text.Wrap
        }
    }
    Reveal {
        index: 2
        width: root.width
        AccessibilityBlock { width: root.width; model: root.model }
    }
    Reveal {
        index: 2
        width: root.width
        visible: root.model.browserLine !== ""
        // A browser that hides its pages from Vesk, and the user's way to make it show them.
        Column {
            objectName: "browserLine"
            width: root.width
            spacing: 8
            StyledText {
                objectName: "browserText"
                width: root.width
                size: Design.sizeSmall
                text: root.model.browserLine
                wrapMode: Text.Wrap
            }
            TolmButton {
                objectName: "browserButton"
                visible: text !== ""
                kind: "plain"
                small: true
                text: root.model.browserButton
                onClicked: root.model.pressBrowserButton()
            }
        }
    }
    Reveal {
        index: 2
        width: root.width
        StyledText {
            width: root.width
            size: Design.sizeSmall
            text: root.model.texts.seesFootnote
            wrapMode: Text.Wrap
        }
    }
}
