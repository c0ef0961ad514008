import QtQuick
import Vesk.Design
import Vesk.Views

// One thread's line on a day of the Reflect tab, its tab list unfolding under it. The
// whole line is one button that unfolds or folds the tabs.
ThreadTabs {
    id: root
    // A ReflectRowLine.
    property var line
    model: root.line.tabs

    NamedActions {
        id: body
        objectName: "reflectLine"
        width: root.width
        implicitHeight: lineRow.implicitHeight + 16
        height: implicitHeight
        // A line with tabs is a button that folds them out; one without is a line of text
        // the keyboard passes over, not a panel that seems to do nothing.
        tabStop: root.line.highlights
        Accessible.role: root.line.highlights ? Accessible.Button : Accessible.StaticText
        Accessible.name: root.line.title
        readonly property bool expandable: root.line.highlights
        readonly property bool expanded: root.line.highlights && root.line.tabs.isUnfolded
        Accessible.onPressAction: root.line.toggle()
        // What pressing it does, by its name for assistive tools, not only under the pointer.
        actionNames: [root.line.actionName]
        onActionTriggered: root.line.toggle()
        Keys.onPressed: (event) => {
            if (body.activeFocus && Design.pressesFocused(event.key, event.modifiers) && !event.isAutoRepeat) {
                event.accepted = true;
                root.line.toggle();
            }
        }
        FocusRing { spread: 0; cornerRadius: 7 }

        RowHover {
            id: hover
            width: body.width
            height: body.height
            showsHighlight: root.line.highlights
            Item {
                width: body.width
                height: body.height
                Item {
                    id: lineRow
                    x: 10
                    y: 8
                    width: body.width - 20
                    implicitHeight: Math.max(22, titleGroup.height, tags.height)
                    // The title, then the "new" tag and the tab icons right after it; the
                    // title gives way first when the line is short of room.
                    Item {
                        id: titleGroup
                        readonly property real extras: (newTag.visible ? newTag.width + 6 : 0)
                            + (icons.visible ? icons.width + 6 : 0)
                        width: Math.max(0, lineRow.width - tags.width - 12)
                        height: Math.max(title.height, newTag.visible ? newTag.height : 0,
                            icons.visible ? icons.height : 0)
                        PlainText {
                            id: title
                            objectName: "reflectTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, Math.max(0, titleGroup.width - titleGroup.extras))
                            text: root.line.title
                            font.family: Design.textFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: root.line.closed ? Design.textSecondary : Design.textPrimary
                            maximumLineCount: 1
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                        }
                        NewTag {
                            id: newTag
                            visible: root.line.isNew
                            x: title.width + 6
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        TabIcons {
                            id: icons
                            visible: root.line.tabs.hasIcons
                            x: title.width + 6 + (newTag.visible ? newTag.width + 6 : 0)
                            anchors.verticalCenter: parent.verticalCenter
                            model: root.line.tabs
                        }
                    }
                    Row {
                        id: tags
                        anchors.right: parent.right
                        anchors.verticalCenter: titleGroup.verticalCenter
                        spacing: 12
                        Rectangle {
                            objectName: "reflectClosed"
                            visible: root.line.closed
                            anchors.verticalCenter: parent.verticalCenter
                            width: closedText.implicitWidth + 14
                            height: closedText.implicitHeight + 4
                            radius: height / 2
                            color: Design.accentSoft
                            PlainText {
                                id: closedText
                                anchors.centerIn: parent
                                text: root.line.closedTag
                                font.family: Design.textFamily
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                color: Design.textSecondary
                            }
                        }
                        RowTime {
                            objectName: "reflectTime"
                            visible: root.line.timeText.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.line.timeText
                        }
                    }
                }
            }
        }
        TapHandler { onTapped: root.line.toggle() }
        PlainToolTip { text: root.line.help; shown: hover.hovering }
    }
}
