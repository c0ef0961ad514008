import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// The quick note: where the note goes (a button that opens the thread list), the list
// while it is open, the one-line field, and Save. Everything it decides lives in its
// model (a NoteModel).
Item {
    id: root
    objectName: "noteView"
    property var brain
    property var threads
    property var model

    implicitWidth: 480
    implicitHeight: card.implicitHeight

    Component.onCompleted: if (model) model.prepare()
    Component.onDestruction: if (model) model.closed()

    Bezel {
        id: card
        lifted: false
        Item {
            width: root.width - 8
            height: column.implicitHeight + 16 + 18
            ColumnLayout {
                id: column
                x: 20
                y: 16
                width: parent.width - 40
                spacing: 12

                // Where the note goes.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: target.height + 10 + 1
                    RowHover {
                        id: target
                        objectName: "targetButton"
                        // The button keeps its own width, never more than the line less 6.
                        readonly property real widest: parent.width - 6
                        width: targetBody.width
                        height: targetBody.height
                        Item {
                            id: targetBody
                            objectName: "targetBody"
                            // A stop of the card's Tab round: Return, Enter and Space open
                            // and fold the list, as its click does.
                            activeFocusOnTab: true
                            Accessible.focusable: true
                            Keys.onPressed: (event) => {
                                if (Design.pressesFocused(event.key, event.modifiers) && !event.isAutoRepeat) {
                                    event.accepted = true;
                                    if (root.model)
                                        root.model.togglePicker();
                                }
                            }
                            Keys.onShortcutOverride: (event) => { event.accepted = Design.pressesFocused(event.key, event.modifiers); }
                            width: Math.min(targetRow.implicitWidth + 20, target.widest)
                            height: targetRow.implicitHeight + 10
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: "transparent"
                                border.width: 1
                                border.color: Design.line
                            }
                            RowLayout {
                                id: targetRow
                                x: 10
                                y: 5
                                width: parent.width - 20
                                spacing: 8
                                PlainText {
                                    text: root.model ? root.model.goesToLabel : ""
                                    font.pixelSize: 13
                                    color: Design.textSecondary
                                }
                                ThreadMark {
                                    visible: !!root.model && root.model.hasTarget
                                    size: 18
                                    Layout.preferredWidth: width
                                }
                                TextMetrics {
                                    id: titleMetrics
                                    font: targetTitle.font
                                    text: targetTitle.text
                                }
                                PlainText {
                                    id: targetTitle
                                    objectName: "targetTitle"
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: Math.ceil(titleMetrics.advanceWidth) + 1
                                    Layout.maximumWidth: Math.ceil(titleMetrics.advanceWidth) + 1
                                    text: root.model ? root.model.targetTitle : ""
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: Design.textPrimary
                                }
                                IconImage {
                                    Layout.preferredWidth: width
                                    name: "down"
                                    size: 13
                                    tint: Design.textTertiary
                                    rotation: root.model && root.model.picking ? 180 : 0
                                    Behavior on rotation {
                                        enabled: !Design.reduceMotion && !!root.model && root.model.pickerMoves
                                        NumberAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
                                    }
                                }
                            }
                            HoverHandler { id: targetHover }
                            PlainToolTip {
                                shown: targetHover.hovered
                                text: root.model ? root.model.targetTooltip : ""
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: if (root.model) root.model.togglePicker()
                            }
                            Accessible.role: Accessible.Button
                            Accessible.name: (root.model ? root.model.goesToLabel + " " + root.model.targetTitle : "")
                            // Read as expanded while the thread list shows.
                            readonly property bool expandable: true
                            readonly property bool expanded: !!root.model && root.model.picking
                            Accessible.onPressAction: if (root.model) root.model.togglePicker()
                            FocusRing {}
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Design.line
                    }
                }

                // The thread list, while open: it opens and folds with the card's spring
                // when the target line moves it, at once when a choice or Escape shuts it.
                SpringFold {
                    objectName: "pickerFold"
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    shown: !!root.model && root.model.picking
                    quick: true
                    instant: !root.model || !root.model.pickerMoves
                    // A column, not a layout: the list keeps its own height, which
                    // moves when "Another thread" unfolds it.
                    Column {
                        id: pickerColumn
                        objectName: "picker"
                        width: parent.width
                        spacing: 8
                        ThreadChoice {
                            objectName: "threadChoice"
                            width: pickerColumn.width
                            visible: !!root.model && !!root.model.shownChoice
                            model: root.model ? root.model.shownChoice : null
                        }
                        HintLine {
                            width: pickerColumn.width
                            text: root.model ? root.model.hintText : ""
                        }
                    }
                }

                // The note.
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 36
                    radius: 8
                    color: Design.surface
                    border.width: field.activeFocus ? 1.5 : 1
                    border.color: field.activeFocus ? Design.lineStrong : Design.lineFirm
                    TextInput {
                        id: field
                        objectName: "noteField"
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        verticalAlignment: TextInput.AlignVCenter
                        clip: true
                        focus: true
                        activeFocusOnTab: true
                        font.family: Design.textFamily
                        font.pixelSize: 15
                        color: Design.textPrimary
                        selectByMouse: true
                        // The field's own limit (32767) would cut a long paste without a
                        // word and save what is left: a note keeps every character.
                        maximumLength: 2147483647
                        text: root.model ? root.model.fieldText : ""
                        onTextEdited: if (root.model) root.model.edit(text)
                        Window.onActiveChanged: if (Window.active && root.model) root.model.windowTookKeyboard()
                        Component.onCompleted: if (Window.active && root.model) root.model.windowTookKeyboard()
                        onActiveFocusChanged: if (root.model) root.model.focused = activeFocus
                        Accessible.role: Accessible.EditableText
                        Accessible.editable: true
                        Accessible.name: root.model ? root.model.fieldName : ""
                        Keys.onReturnPressed: (event) => { event.accepted = true; if (root.model) root.model.commit() }
                        Keys.onEnterPressed: (event) => { event.accepted = true; if (root.model) root.model.commit() }
                        PlainText {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: field.text.length === 0
                            text: root.model ? root.model.placeholder : ""
                            font: field.font
                            color: Design.textTertiary
                        }
                        Connections {
                            target: root.model
                            function onFocusedChanged() { if (root.model.focused && !field.activeFocus) field.forceActiveFocus() }
                        }
                    }
                }

                // Save.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    TolmButton {
                        objectName: "saveButton"
                        kind: "primary"
                        keycap: "\u21B5"
                        enabled: !!root.model && root.model.saveEnabled
                        text: root.model ? root.model.saveLabel : ""
                        onClicked: if (root.model) root.model.commit()
                    }
                    TolmButton {
                        objectName: "makeThreadButton"
                        visible: !!root.model && root.model.showsMakeThread
                        kind: "plain"
                        small: true
                        text: root.model ? root.model.makeThreadLabel : ""
                        onClicked: if (root.model) root.model.makeThread()
                    }
                    StyledText {
                        objectName: "pickFirst"
                        visible: !!root.model && root.model.showsPickFirst
                        size: 13
                        text: root.model ? root.model.pickFirstText : ""
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}
