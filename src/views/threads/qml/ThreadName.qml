import QtQuick
import Vesk.Design
import Vesk.Views

// A thread's title with its rename pencil under the pointer, or the field that renames
// it. Everything it decides lives in its model (ThreadNameModel).
Item {
    id: root
    property var model
    readonly property real slotWidth: root.model.editable ? pencilSlot.width : 0
    readonly property var titleFont: ({
        family: root.model.displayFace ? Design.displayFamily : Design.textFamily,
        pixelSize: root.model.size,
        weight: root.model.fontWeight,
        letterSpacing: Design.tracking(root.model.size)
    })
    implicitWidth: root.model.editing ? Math.max(field.implicitWidth, 120) : title.implicitWidth + slotWidth
    implicitHeight: root.model.editing ? field.implicitHeight + 2 : Math.max(title.height, root.model.editable ? 22 : 0)
    // Rows line their other texts up with the title's first line.
    baselineOffset: root.model.editing ? field.y + field.baselineOffset : title.y + title.baselineOffset

    // Hover and double clicks count over the whole stack, the gap included.
    HoverHandler {
        enabled: !root.model.editing
        onHoveredChanged: root.model.setHover(hovered)
    }
    TapHandler {
        enabled: root.model.doubleClick && !root.model.editing
        onDoubleTapped: root.model.doubleClicked()
    }

    PlainText {
        id: title
        objectName: "threadTitle"
        // Outside text keeps the row's own direction, right-to-left titles too.
        horizontalAlignment: Text.AlignLeft
        visible: !root.model.editing
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, root.width - root.slotWidth))
        text: root.model.title
        font.family: root.titleFont.family
        font.pixelSize: root.titleFont.pixelSize
        font.weight: root.titleFont.weight
        font.letterSpacing: root.titleFont.letterSpacing
        color: root.model.accented ? Design.accent : Design.textPrimary
        wrapMode: Text.Wrap
        maximumLineCount: root.model.maxLines
        elide: Text.ElideRight
        activeFocusOnTab: root.model.opens
        Accessible.role: root.model.opens ? Accessible.Button : Accessible.StaticText
        Accessible.onPressAction: root.model.open()
        Keys.onReturnPressed: (event) => { event.accepted = root.model.returnPressed(); }
        Keys.onEnterPressed: (event) => { event.accepted = root.model.returnPressed(); }
        HoverHandler { id: titleHover }
        TapHandler {
            enabled: root.model.opens
            onTapped: root.model.open()
        }
        PlainToolTip { text: root.model.tooltip; shown: titleHover.hovered }
    }

    // The pencil's slot opens to 28 points at once and slides shut as the pointer leaves.
    Item {
        id: pencilSlot
        visible: root.model.editable && !root.model.editing
        x: title.width
        anchors.verticalCenter: parent.verticalCenter
        width: 0
        height: 22
        clip: true
        opacity: 0
        states: State {
            name: "shown"
            when: root.model.hover
            PropertyChanges { target: pencilSlot; width: 28; opacity: 1 }
        }
        transitions: Transition {
            from: "shown"
            to: ""
            NumberAnimation { properties: "width,opacity"; duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        PressStyle {
            id: pencil
            objectName: "renamePencil"
            x: 6
            width: 22
            height: 22
            pressScale: 0.9
            onClicked: root.model.startRename()
            Accessible.role: Accessible.Button
            Accessible.name: root.model.renameText
            Accessible.onPressAction: root.model.startRename()
            Item {
                width: 22
                height: 22
                IconImage {
                    anchors.centerIn: parent
                    name: "rename"
                    size: 13
                    tint: Design.textTertiary
                }
            }
            HoverHandler { id: pencilHover }
            PlainToolTip { text: root.model.renameText; shown: pencilHover.hovered }
        }
    }

    // Keeps the panel's keyboard while the name is being edited.
    TakeKeyboard {
        anchors.fill: field
        active: root.model.editing
    }
    TextInput {
        id: field
        objectName: "renameField"
        visible: root.model.editing
        y: 1
        width: root.width
        text: root.model.draft
        onTextEdited: root.model.draft = text
        font.family: root.titleFont.family
        font.pixelSize: root.titleFont.pixelSize
        font.weight: root.titleFont.weight
        font.letterSpacing: root.titleFont.letterSpacing
        color: Design.textPrimary
        selectionColor: Design.accentSoft
        selectedTextColor: Design.textPrimary
        clip: true
        Keys.onReturnPressed: root.model.commitRename()
        Keys.onEnterPressed: root.model.commitRename()
        Keys.onEscapePressed: root.model.cancelRename()
        // The caret is in the field at once, on the turn after it shows.
        onVisibleChanged: if (visible) Qt.callLater(() => field.forceActiveFocus())
        PlainText {
            visible: field.text.length === 0
            text: root.model.placeholder
            font: field.font
            color: Design.textTertiary
        }
    }
    Rectangle {
        visible: root.model.editing
        x: 0
        y: root.height
        width: root.width
        height: 1
        color: Design.textTertiary
    }
}
