import QtQuick
import Vesk.Design
import Vesk.Views

// One open thread on the evening card: its row (title, tab icons, and the time spent,
// or "Close" and "Note" under the pointer) inside its tab switch, then its note or the
// field to write it. The card model decides everything; this only lays it out. It is a
// part of the card's list of blocks: it fades in and out as its thread is reopened or
// closed (ListFold).
Item {
    id: block
    property var card
    required property string threadID
    required property string title
    required property bool isNew
    required property string note
    required property bool hasNote
    required property string timeText
    required property string tooltip
    required property bool showButtons
    required property bool fieldOpen
    required property string noteButtonText
    required property string closeName
    required property string noteButtonName
    required property string noteIcon
    required property bool isLast
    required property var tabs
    // The note button opened the field: it opens with the quick spring (from the row's
    // menu it opens at once).
    property bool fieldMoves: false
    // The keyboard in a block that goes passes to the control that takes its place,
    // unless the card says where it goes (a closed thread's "Undo").
    readonly property string keyboardKey: "block:" + threadID
    readonly property bool keyboardGoesPast: true
    implicitHeight: (5 + column.implicitHeight + 5) * fold.value
    height: implicitHeight
    opacity: fold.value
    clip: fold.value < 1
    enabled: !fold.leaving

    ListView.onAdd: fold.join()
    ListView.onRemove: fold.leave()
    onFieldOpenChanged: if (!block.fieldOpen) block.fieldMoves = false
    // Tab and a screen reader go through the blocks in the order they show: a block
    // that comes back is made last, wherever it shows.
    onYChanged: if (parent) Design.keepScreenOrder(parent)

    ListFold {
        id: fold
        part: block
        moving: block.card ? block.card.rowsMove : false
    }
    HoverHandler {
        onHoveredChanged: block.card.setHover(hovered, block.threadID)
    }
    // The keyboard on the row or on one of its buttons shows the buttons as the pointer
    // does, so Tab and Shift+Tab reach "Close" and "Note" with the pointer anywhere.
    readonly property bool keysInside: row.activeFocus || closeButton.activeFocus || noteButton.activeFocus
    onKeysInsideChanged: if (block.card) block.card.setKeyboardIn(block.keysInside, block.threadID)
    Column {
        id: column
        y: 5
        width: block.width
        spacing: 8

        ThreadTabs {
            width: column.width
            model: block.tabs
            NamedActions {
                id: row
                objectName: "eveningRow"
                readonly property string keyboardKey: "row:" + block.threadID
                width: column.width
                implicitHeight: Math.max(left.implicitHeight, right.implicitHeight) + 12
                height: implicitHeight
                Accessible.role: Accessible.Button
                Accessible.name: block.title
                Accessible.description: block.tooltip
                Accessible.onPressAction: block.card.pickUp(block.threadID)
                actionNames: block.card ? block.card.rowActionNames : []
                onActionTriggered: (index) => block.card.runRowAction(block.threadID, index)
                // Return, Enter and Space pick the thread up, as a click does.
                Keys.onPressed: (event) => {
                    if (Design.pressesFocused(event.key, event.modifiers)) {
                        event.accepted = true;
                        if (!event.isAutoRepeat)
                            block.card.pickUp(block.threadID);
                    } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                        const p = row.mapToGlobal(8, row.height);
                        block.card.showRowMenu(block.threadID, p.x, p.y, true);
                        event.accepted = true;
                    }
                }
                // The row's own click picks the thread up; its buttons and tab icons
                // take their own clicks first.
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    hoverEnabled: true
                    onClicked: (mouse) => {
                        if (mouse.button === Qt.RightButton) {
                            const p = rowArea.mapToGlobal(mouse.x, mouse.y);
                            block.card.showRowMenu(block.threadID, p.x, p.y);
                        } else {
                            block.card.pickUp(block.threadID);
                        }
                    }
                }
                PlainToolTip { text: block.tooltip; shown: rowArea.containsMouse && !titleHover.hovered }
                Column {
                    id: left
                    x: 8
                    y: 6
                    width: Math.max(0, right.x - 8 - x)
                    spacing: 4
                    Row {
                        spacing: 6
                        width: left.width
                        PlainText {
                            id: titleText
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, left.width - (newTag.visible ? newTag.width + 6 : 0))
                            text: block.title
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            HoverHandler { id: titleHover }
                            PlainToolTip { text: block.title; shown: titleHover.hovered }
                        }
                        NewTag {
                            id: newTag
                            visible: block.isNew
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    TabIcons {
                        visible: block.tabs && block.tabs.hasIcons
                        model: block.tabs
                    }
                }
                Item {
                    id: right
                    x: row.width - 8 - width
                    width: block.showButtons ? buttons.implicitWidth : time.implicitWidth
                    implicitHeight: block.showButtons ? buttons.implicitHeight : time.implicitHeight
                    height: implicitHeight
                    anchors.verticalCenter: parent.verticalCenter
                    RowTime {
                        id: time
                        objectName: "rowTime"
                        visible: !block.showButtons
                        anchors.verticalCenter: parent.verticalCenter
                        text: block.timeText
                    }
                    // Faded out rather than hidden while the time shows: the buttons
                    // stay in the Tab order, and the first Tab onto one shows them.
                    // Faded out, assistive tools do not meet them (the row names their
                    // actions).
                    Row {
                        id: buttons
                        opacity: block.showButtons ? 1 : 0
                        spacing: 6
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        TolmButton {
                            id: closeButton
                            objectName: "closeButton"
                            Accessible.ignored: !block.showButtons
                            kind: "quiet"
                            small: true
                            text: "Close"
                            spokenName: block.closeName
                            onClicked: block.card.closeThread(block.threadID)
                            PlainToolTip {
                                text: "Close it, finished or let go. You can reopen it any time."
                                shown: parent.hover
                            }
                        }
                        EveningLabelButton {
                            id: noteButton
                            objectName: "noteButton"
                            Accessible.ignored: !block.showButtons
                            text: block.noteButtonText
                            spokenName: block.noteButtonName
                            leadingIcon: block.noteIcon
                            onClicked: {
                                block.fieldMoves = true;
                                block.card.openNoteField(block.threadID);
                            }
                        }
                    }
                }
                // The row itself with the keyboard: a ring on its edges, round its tab switch.
                FocusRing { spread: 0 }
            }
        }
        SpringFold {
            objectName: "noteFieldFold"
            shown: block.fieldOpen
            quick: true
            instant: !block.fieldMoves
            closesAtOnce: true
            x: 8
            width: column.width - 8
            FieldFrame {
                id: frame
                width: parent.width
                focused: !!block.card && block.card.focusedField === block.threadID
                // The field that closes gives the keyboard back to the button that
                // opened it ("Note", or "Change" once there is a note).
                TakeKeyboard {
                    id: keeper
                    anchors.fill: field
                    active: frame.focused
                    field: field
                    home: noteButton
                }
                TextInput {
                    id: field
                    objectName: "noteField"
                    width: frame.width - 20
                    // The draft goes in as the field takes the keyboard (openField), selected.
                    onTextEdited: block.card.setDraftText(block.threadID, text)
                    // Found by a screen reader as the field it is, named by what it asks for.
                    Accessible.role: Accessible.EditableText
                    Accessible.editable: true
                    Accessible.name: placeholder.text
                    font.family: Design.textFamily
                    font.pixelSize: 13
                    color: Design.textPrimary
                    selectionColor: Design.accentSoft
                    selectedTextColor: Design.textPrimary
                    clip: true
                    // A Tab stop while it shows: Tab from it writes the note and goes on
                    // to the next control, not to the card's first one.
                    activeFocusOnTab: true
                    readonly property bool wanted: !!block.card && block.card.focusedField === block.threadID
                    onWantedChanged: if (wanted && !activeFocus) keeper.openField(block.card.draftText(block.threadID))
                    Keys.onReturnPressed: block.card.submitNote(block.threadID)
                    Keys.onEnterPressed: block.card.submitNote(block.threadID)
                    Keys.onEscapePressed: block.card.cancelNote(block.threadID)
                    onActiveFocusChanged: if (block.card) block.card.fieldFocus(block.threadID, activeFocus)
                    onVisibleChanged: if (visible) block.card.focusNoteSoon(block.threadID)
                    Component.onCompleted: if (visible) block.card.focusNoteSoon(block.threadID)
                    PlainText {
                        id: placeholder
                        visible: field.text.length === 0
                        text: "Add a note for next time"
                        color: Design.textTertiary
                        font.pixelSize: 13
                    }
                }
            }
        }
        SpringFold {
            shown: !block.fieldOpen && block.hasNote
            quick: true
            instant: !block.fieldMoves
            x: 8
            width: column.width - 8
            WordsLine {
                width: parent.width
                tag: "Your note"
                text: shownNote.kept
            }
        }
    }
    LastText {
        id: shownNote
        text: block.note
    }
    Rectangle {
        visible: !block.isLast
        y: block.height - 1
        width: block.width
        height: 1
        color: Design.line
    }
}
