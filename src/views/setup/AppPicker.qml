import QtQuick
import Vesk.Design

// The app picker: the work apps, the chat and mail apps with the web sites, and on
// request every other app with a search. Lists, counts and texts come from `picker`.
Column {
    id: root
    property var picker
    readonly property var look: {
        Design.dark; Design.highContrast;
        return picker.tileLook(Design.dark, Design.highContrast);
    }
    spacing: 14

    component Header: Column {
        property string title
        property string note
        width: root.width
        spacing: 2
        StyledText {
            size: Design.sizeMeta
            text: parent.title
        }
        StyledText {
            visible: parent.note.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            size: Design.sizeSmall
            text: parent.note
        }
    }

    Column {
        width: root.width
        spacing: 8
        Header { title: root.picker.workTitle }
        AppGrid {
            objectName: "workGrid"
            width: root.width
            picker: root.picker
            apps: root.picker.workTiles
            look: root.look
        }
    }

    Column {
        width: root.width
        spacing: 8
        Header {
            title: root.picker.chatTitle
            note: root.picker.chatNote
        }
        Column {
            width: root.width
            spacing: 10
            AppGrid {
                objectName: "chatGrid"
                visible: root.picker.chatTiles.length > 0
                width: root.width
                picker: root.picker
                apps: root.picker.chatTiles
                look: root.look
            }
            // Adaptive columns at least 120 wide, 6 apart.
            Grid {
                id: chips
                objectName: "webChips"
                width: root.width
                columns: Math.max(1, Math.floor((width + 6) / (120 + 6)))
                spacing: 6
                readonly property real cell: (width - (columns - 1) * spacing) / columns
                Repeater {
                    model: root.picker.webChips
                    WebChip {
                        width: chips.cell
                        chip: modelData
                        look: root.look
                        onClicked: root.picker.toggleWebApp(modelData.host, modelData.on)
                    }
                }
            }
        }
    }

    // See all apps / Show fewer.
    PressStyle {
        id: seeAll
        objectName: "seeAll"
        property bool hover: false
        readonly property var buttonLook: {
            Design.dark; Design.highContrast;
            return Design.buttonLook("plain", true, false, false, false, hover);
        }
        width: seeAllRow.implicitWidth + buttonLook.left + buttonLook.right
        height: seeAllRow.implicitHeight + buttonLook.top + buttonLook.bottom
        pressScale: 0.97
        onClicked: root.picker.toggleShowAll()
        Accessible.role: Accessible.Button
        Accessible.name: root.picker.seeAllText
        // Read as expanded or collapsed (every app or the first ones).
        readonly property bool expandable: true
        readonly property bool expanded: root.picker.showAll
        Accessible.onPressAction: root.picker.toggleShowAll()
        Item {
            width: seeAll.width
            height: seeAll.height
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: seeAll.buttonLook.fill
                border.width: seeAll.buttonLook.hasBorder ? 1 : 0
                border.color: seeAll.buttonLook.border
            }
            Row {
                id: seeAllRow
                x: seeAll.buttonLook.left
                y: seeAll.buttonLook.top
                spacing: 6
                PlainText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.picker.seeAllText
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Design.textPrimary
                }
                IconImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "down"
                    size: 13
                    tint: Design.textPrimary
                    rotation: root.picker.showAll ? 180 : 0
                    Behavior on rotation {
                        enabled: !Design.reduceMotion
                        NumberAnimation {
                            duration: root.picker.showAllQuick ? Design.quickSpringMs : Design.smoothSpringMs
                            easing: root.picker.showAllQuick ? Design.quickSpring : Design.smoothSpring
                        }
                    }
                }
            }
        }
        HoverHandler { onHoveredChanged: seeAll.hover = hovered }
    }

    Column {
        id: everything
        objectName: "allApps"
        width: root.width
        spacing: 10
        visible: opacity > 0
        opacity: root.picker.showAll ? 1 : 0
        // Opens with the standard spring, closes with the quick one.
        Behavior on opacity {
            enabled: !Design.reduceMotion
            NumberAnimation {
                duration: root.picker.showAllQuick ? Design.quickSpringMs : Design.smoothSpringMs
                easing: root.picker.showAllQuick ? Design.quickSpring : Design.smoothSpring
            }
        }
        FieldFrame {
            width: Math.min(320, root.width)
            Row {
                width: parent.width
                spacing: 8
                IconImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sorting"
                    size: 15
                    tint: Design.textSecondary
                }
                TextInput {
                    id: search
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 23
                    activeFocusOnTab: true
                    text: root.picker.search
                    onTextEdited: root.picker.search = text
                    font.family: Design.textFamily
                    font.pixelSize: 15
                    color: Design.textPrimary
                    clip: true
                    Accessible.role: Accessible.EditableText
                    Accessible.editable: true
                    Accessible.name: root.picker.searchPlaceholder
                    PlainText {
                        visible: search.text.length === 0
                        text: root.picker.searchPlaceholder
                        font: search.font
                        color: Design.textTertiary
                    }
                }
            }
        }
        AppGrid {
            objectName: "otherGrid"
            width: root.width
            picker: root.picker
            apps: root.picker.otherTiles
            look: root.look
        }
        PlainText {
            id: noMatch
            visible: root.picker.otherTiles.length === 0
            text: root.picker.noMatchText
            font.pixelSize: 15
            color: Design.textPrimary
            // Said as it comes: the search field keeps the keyboard.
            Announces { text: noMatch.visible ? noMatch.text : "" }
        }
    }

    Component.onCompleted: picker.loadSeenWeek()
}
