import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// A thread's note for next time, written or changed in place (a click, or Return on the
// focused line), with its earlier notes on demand. Everything it decides lives in its
// model (NoteLineModel).
Column {
    id: root
    property var model
    // What the bindings below read, safe while the model is going away with its card.
    readonly property bool editing: !!model && model.editing
    readonly property bool editable: !!model && model.editable
    spacing: 6

    Item {
        id: mainLine
        objectName: "noteMainLine"
        width: root.width
        implicitWidth: tag.implicitWidth + 8 + Math.max(noteText.implicitWidth + renameIcon.width + 8, 120)
        implicitHeight: Math.max(tag.y + tag.height, root.editing ? field.y + field.height : noteText.y + noteText.height)
        // While the note is written the field is the stop; the line stays one until the
        // field has taken the keyboard from it (Qt refuses to drop the stop of the item
        // that has the keyboard).
        activeFocusOnTab: root.editable && (!root.editing || mainLine.activeFocus)
        Accessible.role: root.editable && !root.editing ? Accessible.Button : Accessible.Grouping
        Accessible.name: !root.model ? "" : root.editing ? root.model.tag : root.model.tag + " " + root.model.text
        Accessible.onPressAction: if (root.model) root.model.beginEditing()
        Keys.onReturnPressed: (event) => {
            if (root.editable && !root.editing) {
                root.model.beginEditing();
                event.accepted = true;
            } else {
                event.accepted = false;
            }
        }
        // A button is pressed by Space too.
        Keys.onSpacePressed: (event) => {
            if (root.editable && !root.editing && mainLine.activeFocus) {
                root.model.beginEditing();
                event.accepted = true;
            } else {
                event.accepted = false;
            }
        }

        // The line with the keyboard (not its field, which shows its caret).
        FocusRing {
            cornerRadius: 6
            shown: mainLine.activeFocus && !root.editing
        }
        WordsTag {
            id: tag
            tag: root.model ? root.model.tag : ""
            y: Math.max(0, (root.editing ? field.baselineOffset : noteText.baselineOffset) - baselineOffset)
        }
        // Keeps the panel's keyboard while the note is being written, and gives it back
        // to the line that opened the field when it closes, so a screen reader names
        // where the user is and Tab goes on from the line (a card's Escape still closes
        // the card from it).
        TakeKeyboard {
            id: keeper
            anchors.fill: field
            active: root.editing
            field: field
            home: mainLine
        }
        // A click on empty space or on a button takes no focus by itself: a press
        // outside the field is the click elsewhere that saves the note.
        PressOutside {
            anchors.fill: field
            active: root.editing
            onPressedOutside: if (root.model) root.model.commit()
        }
        TextInput {
            id: field
            objectName: "noteField"
            visible: root.editing
            x: tag.width + 8
            y: Math.max(0, tag.baselineOffset - baselineOffset)
            width: mainLine.width - x
            // The note goes in as the field takes the keyboard (openField), selected.
            onTextEdited: if (root.model) root.model.draft = text
            font.family: Design.textFamily
            font.pixelSize: Design.sizeSmall
            font.weight: Font.Medium
            color: Design.textPrimary
            selectionColor: Design.accentSoft
            selectedTextColor: Design.textPrimary
            clip: true
            // A Tab stop while it shows: Tab or Shift+Tab from it saves the note and goes
            // on to the next control or the one before, not to the window's first or last.
            activeFocusOnTab: true
            // Read while it is written: an editable text named by its line's tag.
            Accessible.role: Accessible.EditableText
            Accessible.editable: true
            Accessible.name: root.model ? root.model.tag : ""
            Accessible.description: root.model ? root.model.placeholder : ""
            Accessible.focusable: true
            Keys.onReturnPressed: if (root.model) root.model.commit()
            Keys.onEnterPressed: if (root.model) root.model.commit()
            Keys.onEscapePressed: if (root.model) root.model.cancel()
            onActiveFocusChanged: if (root.model) root.model.focusChanged(activeFocus)
            // The caret is in the field at once, on the turn after it shows (and a field
            // that still had the keyboard says so, so that leaving it saves).
            onVisibleChanged: if (visible) Qt.callLater(() => {
                // The card may have gone in between.
                if (!field || !root.model)
                    return;
                keeper.openField(root.model.draft);
                if (field.activeFocus)
                    root.model.focusChanged(true);
            })
            PlainText {
                visible: field.text.length === 0
                text: root.model ? root.model.placeholder : ""
                color: Design.textTertiary
                font.pixelSize: Design.sizeSmall
            }
        }
        PlainText {
            id: noteText
            objectName: "noteText"
            visible: !root.editing
            x: tag.width + 8
            y: Math.max(0, tag.baselineOffset - baselineOffset)
            // All the room there is: a wrapping text's own width depends on the width it
            // is given, so a width bound to it would ask itself again (a long note). The
            // pencil follows the text as drawn instead.
            width: Math.max(0, mainLine.width - x - (renameIcon.visible ? renameIcon.width + 6 : 0))
            text: root.model ? root.model.text : ""
            font.pixelSize: Design.sizeSmall
            font.weight: root.model && root.model.hasNote ? Font.Medium : Font.Normal
            color: root.model && root.model.hasNote ? Design.textPrimary : Design.textTertiary
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        IconImage {
            id: renameIcon
            visible: root.editable && !root.editing
            name: "rename"
            size: 13
            tint: Design.textTertiary
            x: noteText.x + Math.min(noteText.contentWidth, noteText.width) + 6
            y: noteText.y + (noteText.lineCount > 0 ? (noteText.height / noteText.lineCount - size) / 2 : 0)
            opacity: 0
            states: State {
                name: "shown"
                when: !!root.model && root.model.hover
                PropertyChanges { target: renameIcon; opacity: 1 }
            }
            transitions: Transition {
                from: "shown"
                to: ""
                NumberAnimation { property: "opacity"; duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
        }
        HoverHandler {
            onHoveredChanged: if (root.model) root.model.hover = hovered
        }
        TapHandler {
            enabled: !root.editing
            onTapped: if (root.model) root.model.beginEditing()
        }
    }

    // A button of its own: Tab reaches it, and Return, Enter or Space unfold the notes.
    PressStyle {
        id: olderButton
        objectName: "olderButton"
        visible: !!root.model && root.model.olderNotes.length > 0
        width: implicitWidth
        height: visible ? implicitHeight : 0
        focusRadius: 5
        Accessible.role: Accessible.Button
        Accessible.name: root.model ? root.model.olderTitle : ""
        // Read as expanded or collapsed, and each change told.
        readonly property bool expandable: true
        readonly property bool expanded: !!root.model && root.model.showOlder
        Accessible.onPressAction: if (root.model) root.model.toggleOlder()
        onClicked: if (root.model) root.model.toggleOlder()
        Row {
            id: olderRow
            spacing: 4
            PlainText {
                anchors.verticalCenter: parent.verticalCenter
                text: root.model ? root.model.olderTitle : ""
                color: Design.textSecondary
            }
            IconImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "down"
                size: 13
                tint: Design.textSecondary
                rotation: root.model && root.model.showOlder ? 180 : 0
                QuickSpring on rotation {}
            }
        }
    }

    Column {
        visible: !!root.model && root.model.showOlder
        width: root.width
        spacing: 6
        Repeater {
            model: root.model && root.model.showOlder ? root.model.olderNotes : []
            Item {
                width: root.width
                implicitHeight: Math.max(time.height, older.height)
                height: implicitHeight
                PlainText {
                    id: time
                    text: modelData.time
                    color: Design.textTertiary
                }
                PlainText {
                    id: older
                    x: time.implicitWidth + 8
                    width: parent.width - x
                    text: modelData.text
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
