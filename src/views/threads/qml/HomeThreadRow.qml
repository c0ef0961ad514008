import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// One thread's row of the home tab. A click anywhere the row's own parts do not take
// picks the thread up (its model decides whether it may); the name's pencil, the tab
// icons and the buttons over the right end take their own clicks.
NamedActions {
    id: root
    property var model
    // Where a view sends the keyboard to this thread's row.
    readonly property string keyboardKey: root.model ? root.model.keyboardKey : ""
    // The keyboard focus is on the row or on one of its buttons. While the window is not
    // the active one (a menu the row opened has the keyboard) it stays what it was: the
    // buttons stay, and the keyboard comes back to the one that opened the menu.
    property bool focusInside: false
    function keysInRow() {
        for (let item = root.Window.activeFocusItem; item; item = item.parent) {
            if (item === root)
                return true;
        }
        return false;
    }
    Component.onCompleted: root.focusInside = root.keysInRow()
    implicitHeight: content.implicitHeight + 16
    Accessible.role: Accessible.Button
    Accessible.name: root.model.title
    Accessible.onPressAction: root.model.openIfAllowed()
    // Beside the press: the row's own actions, named for assistive tools.
    actionNames: root.model.accessibleActionNames
    onActionTriggered: (index) => root.model.runAccessibleAction(index)
    Keys.onPressed: (event) => {
        // Return on one of the row's own buttons is that button's; it never reaches the
        // row's pick-up. The menu key opens the row's menu from anywhere in it.
        if (!root.activeFocus && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space))
            return;
        if (event.isAutoRepeat && event.key === Qt.Key_Space)
            return;
        const at = root.mapToGlobal(root.width / 2, root.height / 2);
        event.accepted = root.model.keyPressed(event.key, event.modifiers, at.x, at.y);
    }
    Binding {
        target: root.model
        property: "rowFocused"
        value: root.focusInside
    }

    // Shift+Tab from the stop after the row comes to the row's last button, as Tab from
    // the row goes through its buttons. They show only while the pointer or the keyboard
    // is in the row, so as the keyboard comes back they are still hidden and Shift+Tab
    // would pass them by: the keyboard arrives on the name's pencil or the row, and is
    // handed on to the last button once the buttons show.
    property Item keyboardWas: null
    function holds(item) {
        for (let up = item; up; up = up.parent) {
            if (up === root)
                return true;
        }
        return false;
    }
    // The first stop outside the row after `item`, in Tab order.
    function stopAfter(item) {
        let next = item;
        for (let i = 0; i < 64; ++i) {
            next = next.nextItemInFocusChain(true);
            if (!next || next === item)
                return null;
            if (!root.holds(next))
                return next;
        }
        return null;
    }
    function lastButtonTakesKeyboard(from) {
        if (root.Window.activeFocusItem !== from || !controls.visible)
            return;
        for (let i = buttons.children.length - 1; i >= 0; --i) {
            const stop = buttons.children[i].stop;
            if (stop && stop.visible) {
                stop.forceActiveFocus(Qt.BacktabFocusReason);
                return;
            }
        }
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const w = root.Window.window;
            if (w && w.active)
                root.focusInside = root.keysInRow();
            const now = root.Window.activeFocusItem;
            const was = root.keyboardWas;
            root.keyboardWas = now;
            if (!now || !was || !root.holds(now) || root.holds(was) || controlsHold(now))
                return;
            if (root.stopAfter(now) === was)
                Qt.callLater(root.lastButtonTakesKeyboard, now);
        }
        function controlsHold(item) {
            for (let up = item; up; up = up.parent) {
                if (up === controls)
                    return true;
            }
            return false;
        }
    }

    TapHandler {
        id: tap
        onTapped: root.model.openIfAllowed()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            const at = root.mapToGlobal(point.position.x, point.position.y);
            root.model.showContextMenu(at.x, at.y);
        }
    }

    RowHover {
        id: hover
        objectName: "homeRowHover"
        anchors.fill: parent
        showsHighlight: root.model.highlights
        onHoveringChanged: root.model.hover = hovering
        Item {
            width: root.width
            height: root.height
            // Pressed, the row shrinks a little and dims, as every whole-row button.
            scale: tap.pressed && !Design.reduceMotion ? 0.985 : 1
            opacity: tap.pressed ? 0.85 : 1
            Behavior on scale { NumberAnimation { duration: 80 } }

            RowLayout {
                id: content
                x: 10
                y: 8
                width: parent.width - 20
                spacing: 12
                ColumnLayout {
                    spacing: 4
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    // Reopen-only rows: the title struck through, nothing else.
                    PlainText {
                        id: struck
                        objectName: "homeRowStruck"
                        // Outside text keeps the row's own direction, right-to-left titles too.
                        horizontalAlignment: Text.AlignLeft
                        visible: root.model.reopenOnly
                        text: root.model.title
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        font.strikeout: true
                        color: Design.textSecondary
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    RowLayout {
                        id: nameLine
                        visible: !root.model.reopenOnly
                        spacing: 6
                        Layout.fillWidth: true
                        ThreadName {
                            id: name
                            objectName: "homeRowName"
                            model: root.model.name
                            opacity: root.model.nameOpacity
                            Layout.maximumWidth: Math.max(0, content.width - 12 - 20 - time.implicitWidth
                                - (badge.visible ? badge.implicitWidth + 6 : 0) - (newTag.visible ? newTag.implicitWidth + 6 : 0))
                            Layout.alignment: Qt.AlignVCenter
                            // The pencil opens at once: the tag and badge beside the
                            // name make room for it at once too, not a frame later
                            // (until then the pencil lay over them and they took its
                            // pointer). So the name's width reaches the line, and the
                            // line lays out again, in the same turn.
                            Component.onCompleted: Layout.preferredWidth = implicitWidth
                            onImplicitWidthChanged: {
                                Layout.preferredWidth = implicitWidth;
                                nameLine.ensurePolished();
                            }
                        }
                        Rectangle {
                            id: badge
                            objectName: "tomorrowBadge"
                            visible: root.model.showsTomorrow
                            implicitWidth: badgeText.implicitWidth + 14
                            implicitHeight: badgeText.implicitHeight + 4
                            radius: height / 2
                            color: Design.accentSoft
                            Layout.alignment: Qt.AlignVCenter
                            PlainText {
                                id: badgeText
                                anchors.centerIn: parent
                                text: root.model.tomorrowText
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                color: Design.accent
                            }
                        }
                        NewTag {
                            id: newTag
                            objectName: "homeRowNew"
                            visible: root.model.showsNew
                            Layout.alignment: Qt.AlignVCenter
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Loader {
                        id: icons
                        objectName: "homeRowIcons"
                        active: root.model.showsIcons
                        visible: active
                        opacity: root.model.iconsOpacity
                        Layout.preferredWidth: item ? item.implicitWidth : 0
                        Layout.preferredHeight: item ? item.implicitHeight : 0
                        sourceComponent: TabIcons { model: root.model.tabs }
                    }
                    PlainText {
                        objectName: "homeRowSub"
                        horizontalAlignment: Text.AlignLeft
                        visible: !root.model.showsIcons
                        text: root.model.secondLine
                        font.pixelSize: 13
                        color: Design.textSecondary
                        maximumLineCount: 1
                        elide: Text.ElideMiddle
                        Layout.fillWidth: true
                        HoverHandler { id: subHover }
                        PlainToolTip { text: root.model.secondLineTooltip; shown: subHover.hovered }
                    }
                }
                RowTime {
                    id: time
                    objectName: "homeRowTime"
                    text: root.model.time
                    Layout.leftMargin: 20
                    Layout.minimumWidth: implicitWidth
                    Layout.alignment: Qt.AlignTop
                    // On the first line's baseline.
                    Layout.topMargin: Math.max(0, (root.model.reopenOnly ? struck.baselineOffset
                        : nameLine.y + name.y + name.baselineOffset) - baselineOffset)
                }
            }

            // The row's buttons over its right end, on a backing that hides the time.
            Rectangle {
                id: controls
                objectName: "homeRowControls"
                visible: root.model.showsControls
                HoverHandler { id: controlsHover }
                anchors.right: parent.right
                height: parent.height
                width: buttons.implicitWidth + 14 + 10
                radius: 8
                color: Design.surface
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Design.hoverFill
                }
                Row {
                    id: buttons
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Repeater {
                        model: root.model.controls
                        Item {
                            // The one that shows: the keyboard's stop in this place.
                            readonly property Item stop: modelData.menu ? trash : button
                            implicitWidth: modelData.menu ? trash.width : button.implicitWidth
                            implicitHeight: modelData.menu ? trash.height : button.implicitHeight
                            width: implicitWidth
                            height: implicitHeight
                            anchors.verticalCenter: parent.verticalCenter
                            TolmButton {
                                id: button
                                objectName: "control-" + modelData.text
                                visible: !modelData.menu
                                kind: "plain"
                                small: true
                                text: modelData.text
                                spokenName: modelData.name
                                onClicked: root.model.runControl(index)
                                PlainToolTip { text: modelData.help; shown: button.hover }
                            }
                            PressStyle {
                                id: trash
                                objectName: "removeMenu"
                                visible: modelData.menu
                                width: 25
                                height: 21
                                Accessible.role: Accessible.ButtonMenu
                                Accessible.name: modelData.text
                                Accessible.onPressAction: clicked()
                                onClicked: {
                                    const at = trash.mapToGlobal(0, trash.height);
                                    root.model.showRemoveMenu(at.x, at.y, trash.activeFocus);
                                }
                                Item {
                                    width: 25
                                    height: 21
                                    IconImage {
                                        anchors.centerIn: parent
                                        name: "trash"
                                        size: 13
                                        tint: Design.textSecondary
                                    }
                                }
                                HoverHandler { id: trashHover }
                                PlainToolTip { text: modelData.help; shown: trashHover.hovered }
                            }
                        }
                    }
                }
            }
        }
    }
    // The row itself with the keyboard: a ring just inside its edges, over its buttons
    // backing, round the buttons.
    FocusRing { spread: -1 }
    // One tooltip at a time: the title, the "new" tag, the tab icons, the place line and
    // the buttons show their own.
    PlainToolTip {
        objectName: "homeRowTip"
        text: root.model.tooltip
        shown: hover.hovering && !subHover.hovered && !(icons.item && icons.item.hovered)
            && !(controls.visible && controlsHover.hovered) && !name.tipShown && !(newTag.visible && newTag.tipShown)
    }
}
