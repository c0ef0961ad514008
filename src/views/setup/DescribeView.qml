import QtQuick
import Vesk.Design
import Vesk.Views

// "Describe my work": a box to write what the user is on, a button that sends it, and
// once proposals are back, tiles to untick and a button that adds the rest as threads.
// `model` is the host's DescribeViewModel; every text and choice comes from it.
Column {
    id: root
    property QtObject model
    spacing: 14

    Component.onCompleted: root.model.focused = true

    // The part that shows hides the other, with the controls that may hold the keyboard:
    // a hidden box would go on taking the typed keys. Where the keyboard goes then is the
    // model's (the first tile once the proposals are back; the box after "Describe again"
    // pressed by key). ("Add" ends the panel: its host closes it.)
    readonly property string keyboardKey: "describe"
    Connections {
        target: root.model
        function onKeyboardMoves(from, to) { Design.handKeyboard(root, from, to); }
    }

    // Ctrl+Return starts the request, as the button does (nothing while it is disabled).
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: !root.model.choosing
        onActivated: root.model.requestStart()
    }

    Reveal {
        index: 0
        visible: root.model.showsTitle
        width: root.width
        PlainText {
            objectName: "describeTitle"
            width: root.width
            text: root.model.title
            font.family: Design.displayFamily
            font.pixelSize: 26
            font.weight: Font.Bold
            font.letterSpacing: Design.tracking(26)
            color: Design.textPrimary
            wrapMode: Text.Wrap
        }
    }

    // Writing: the text box and the action row.
    Reveal {
        index: 1
        visible: !root.model.choosing
        width: root.width
        Item {
            id: box
            objectName: "describeBox"
            width: root.width
            implicitHeight: root.model.boxHeight
            height: implicitHeight

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: Design.surfaceInset
            }
            PlainText {
                objectName: "describePlaceholder"
                visible: root.model.showsPlaceholder
                x: 15
                y: 11
                width: parent.width - 30
                text: root.model.placeholder
                font.pixelSize: 15
                color: Design.textTertiary
                elide: Text.ElideRight
            }
            Flickable {
                id: scroller
                x: 10
                y: 7
                width: parent.width - 20
                height: parent.height - 14
                contentWidth: width
                contentHeight: edit.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                TextEdit {
                    id: edit
                    objectName: "describeEdit"
                    readonly property string keyboardKey: "describeEdit"
                    width: scroller.width
                    // Like the placeholder, the first line starts 11 below the top.
                    topPadding: 4
                    leftPadding: 5
                    rightPadding: 5
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font.family: Design.textFamily
                    font.pixelSize: 15
                    color: Design.textPrimary
                    selectByMouse: true
                    selectionColor: Design.accentSoft
                    selectedTextColor: Design.textPrimary
                    text: root.model.text
                    // A text box with its text, not a blank filler.
                    Accessible.role: Accessible.EditableText
                    Accessible.editable: true
                    Accessible.multiLine: true
                    Accessible.name: root.model.title
                    onTextChanged: if (root.model.text !== text) root.model.text = text
                    onActiveFocusChanged: {
                        if (root.model.focused !== activeFocus)
                            root.model.focused = activeFocus;
                    }
                    onCursorRectangleChanged: {
                        if (cursorRectangle.y < scroller.contentY)
                            scroller.contentY = cursorRectangle.y;
                        else if (cursorRectangle.y + cursorRectangle.height > scroller.contentY + scroller.height)
                            scroller.contentY = cursorRectangle.y + cursorRectangle.height - scroller.height;
                    }
                    // Tab and Shift+Tab go on to the next or previous control instead of
                    // typing a tab; the keyboard never goes where nobody sees it.
                    activeFocusOnTab: true
                    function leave(forward) {
                        const next = edit.nextItemInFocusChain(forward);
                        if (next && next !== edit)
                            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                        else
                            root.model.focused = false;
                    }
                    Keys.onTabPressed: event => {
                        event.accepted = true;
                        leave(true);
                    }
                    Keys.onBacktabPressed: event => {
                        event.accepted = true;
                        leave(false);
                    }
                }
            }
            Connections {
                target: root.model
                function onFocusedChanged() {
                    if (root.model.focused && !edit.activeFocus)
                        edit.forceActiveFocus();
                    else if (!root.model.focused && edit.activeFocus)
                        edit.focus = false;
                }
            }
            Component.onCompleted: {
                if (root.model.focused)
                    edit.forceActiveFocus();
            }
            Rectangle {
                objectName: "describeBorder"
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.width: root.model.focused ? 1.5 : 1
                border.color: root.model.focused ? Design.textTertiary : Design.line
                Behavior on border.color {
                    enabled: !Design.reduceMotion
                    ColorAnimation { duration: Design.quickSpringMs; easing: Design.quickSpring }
                }
            }
        }
    }
    Reveal {
        index: 2
        visible: !root.model.choosing
        width: root.width
        Row {
            width: root.width
            spacing: 14
            TolmButton {
                id: startButton
                objectName: "describeStart"
                anchors.verticalCenter: parent.verticalCenter
                kind: "primary"
                text: root.model.startTitle
                keycap: root.model.startKeys
                enabled: root.model.canStart
                onClicked: root.model.requestStart()
            }
            Announces {
                text: root.model.status === "failed" ? root.model.statusText : ""
            }
            Row {
                objectName: "describeFailure"
                visible: root.model.status === "failed"
                anchors.verticalCenter: parent.verticalCenter
                width: root.width - startButton.width - 14
                spacing: 7
                IconImage {
                    name: "warning"
                    size: 13
                    tint: Design.textPrimary
                    y: Math.max(0, (failureText.font.pixelSize * 1.3 - height) / 2)
                }
                PlainText {
                    id: failureText
                    width: parent.width - 13 - 7
                    text: root.model.statusText
                    font.pixelSize: 13
                    color: Design.textPrimary
                    wrapMode: Text.Wrap
                }
            }
            HintLine {
                objectName: "describeHint"
                visible: root.model.status === "onlyFields"
                anchors.verticalCenter: parent.verticalCenter
                width: root.width - startButton.width - 14
                text: visible ? root.model.statusText : ""
            }
        }
    }

    // Choosing: the count, the tiles and the button row.
    PlainText {
        objectName: "describeCount"
        visible: root.model.choosing
        width: root.width
        text: root.model.countLine
        font.pixelSize: 15
        color: Design.textPrimary
        wrapMode: Text.Wrap
    }
    FlowTiles {
        id: tiles
        objectName: "describeTiles"
        readonly property string keyboardKey: "describeTiles"
        visible: root.model.choosing
        width: root.width
        items: root.model.tiles
        picked: root.model.picked
        toggle: function (id) { root.model.toggle(id); }
    }
    Row {
        readonly property string keyboardKey: "describeChoosing"
        visible: root.model.choosing
        spacing: 10
        TolmButton {
            objectName: "describeAdd"
            anchors.verticalCenter: parent.verticalCenter
            kind: "primary"
            text: root.model.addTitle
            enabled: root.model.canAdd
            onClicked: root.model.createThreads()
        }
        TolmButton {
            objectName: "describeAgain"
            anchors.verticalCenter: parent.verticalCenter
            kind: "quiet"
            text: root.model.againTitle
            onClicked: root.model.describeAgain()
        }
    }
}
