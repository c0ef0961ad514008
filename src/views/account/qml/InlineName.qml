import QtQuick
import Vesk.Design
import Vesk.Views
import Vesk.Account

// A name as a heading that turns into a field when clicked; the model decides. Return
// or a click anywhere outside the field commits, Escape cancels.
Item {
    id: root
    property var model
    // The host's help for the name, shown over the field while it is edited (the
    // heading has its own).
    property string tip
    implicitWidth: model.editing ? Math.min(280, Math.max(160, frame.implicitWidth)) : nameRow.implicitWidth
    implicitHeight: model.editing ? frame.implicitHeight : nameRow.implicitHeight

    // The heading, a Tab stop, for a host that hands it the keyboard.
    readonly property Item heading: nameRow

    Row {
        id: nameRow
        objectName: "inlineNameHeading"
        // Where a view hands the keyboard to the name (the account page, signed in).
        readonly property string keyboardKey: "nameHeading"
        visible: !root.model.editing
        spacing: 8
        transformOrigin: Item.Left
        scale: tap.pressed ? 0.985 : 1
        Accessible.role: Accessible.Button
        Accessible.name: root.model.accessibleName
        Accessible.focusable: true
        Accessible.onPressAction: root.model.beginEditing()
        // A Tab stop: Return, Enter or Space opens the field, as a click does.
        activeFocusOnTab: true
        Keys.onPressed: (event) => {
            if (Design.pressesFocused(event.key, event.modifiers) && !event.isAutoRepeat) {
                event.accepted = true;
                root.model.beginEditing();
            }
        }
        Keys.onShortcutOverride: (event) => { event.accepted = nameRow.activeFocus && Design.pressesFocused(event.key, event.modifiers); }
        PlainText {
            id: heading
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.shownText
            font.family: Design.displayFamily
            font.pixelSize: 20
            font.weight: Font.Bold
            color: root.model.showsPlaceholder ? Design.textTertiary : Design.textPrimary
            maximumLineCount: 1
        }
        IconImage {
            id: renameIcon
            anchors.verticalCenter: parent.verticalCenter
            name: "rename"
            size: 13
            tint: Design.textSecondary
            opacity: 0
            states: State {
                name: "shown"
                // Shown too while the heading has the keyboard, so the user sees what it does.
                when: root.model.iconShown || nameRow.activeFocus
                PropertyChanges { target: renameIcon; opacity: 1 }
            }
            transitions: Transition {
                from: "shown"
                to: ""
                NumberAnimation { property: "opacity"; duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
            }
        }
        HoverHandler { onHoveredChanged: root.model.hover = hovered }
        TapHandler { id: tap; onTapped: root.model.beginEditing() }
        PlainToolTip { text: root.model.tooltip; shown: tap.pressed ? false : root.model.hover }
    }
    FocusRing {
        anchors.fill: nameRow
        shown: nameRow.activeFocus
        cornerRadius: 6
    }

    // Gives the keyboard back to the heading when the field closes, so Return, Escape
    // and a click elsewhere leave it where the editing began.
    TakeKeyboard {
        id: keeper
        anchors.fill: frame
        active: root.model.editing
        field: field
        home: nameRow
    }
    FieldFrame {
        id: frame
        visible: root.model.editing
        focused: true
        width: Math.min(280, root.width > 0 ? root.width : 280)
        TextInput {
            id: field
            width: frame.width - 20
            height: Math.ceil(font.pixelSize * 1.35)
            verticalAlignment: TextInput.AlignVCenter
            // The draft goes in as the field takes the keyboard (openField), selected.
            onTextEdited: root.model.draft = text
            font.family: Design.displayFamily
            font.pixelSize: 20
            font.weight: Font.Bold
            color: Design.textPrimary
            selectionColor: Design.accentSoft
            selectedTextColor: Design.textPrimary
            clip: true
            // A Tab stop while it shows: Tab from it goes on to the next control, not
            // round to the window's first one.
            activeFocusOnTab: true
            Accessible.role: Accessible.EditableText
            Accessible.editable: true
            Accessible.name: root.model.fieldLabel
            // Return is the field's own, before any shortcut of the window.
            Keys.onShortcutOverride: (event) => event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            Keys.onReturnPressed: root.model.commit()
            Keys.onEnterPressed: root.model.commit()
            Keys.onEscapePressed: root.model.cancel()
            onActiveFocusChanged: root.model.focusChanged(activeFocus)
            PlainText {
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text.length === 0
                text: root.model.placeholder
                font: field.font
                color: Design.textTertiary
            }
        }
        onVisibleChanged: if (visible) Qt.callLater(() => { if (field) keeper.openField(root.model.draft); })
    }
    // A click on empty space or on a button takes no focus by itself: a press outside
    // the field takes it away, and losing it commits.
    PressOutside {
        anchors.fill: frame
        // Over the heading while not editing: it must take no hover from it then.
        visible: root.model.editing
        active: root.model.editing
        onPressedOutside: {
            if (field.activeFocus)
                field.focus = false;
            else
                root.model.commit();
        }
        HoverHandler { id: fieldHover }
        PlainToolTip { text: root.tip; shown: fieldHover.hovered && root.model.editing }
    }
}
