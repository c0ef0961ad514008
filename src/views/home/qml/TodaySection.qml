import QtQuick
import Vesk.Design
import Vesk.Views

// "Today": the date and the number of threads worked on today, the new-thread button,
// and in one flat panel the new-thread area while it is open, what stands in an empty
// day, one row per thread day, "See all" for a long list and the day-end foot.
HomeSection {
    id: root
    // The page's HomeTabView.
    property var model
    property Component describeView: null
    title: model ? model.texts.today : ""
    small: model ? model.todaySmall : ""
    headingKey: "todayHeading"

    accessory: PressStyle {
        id: newThread
        objectName: "newThreadButton"
        width: 28
        height: 28
        onClicked: root.model.toggleNewThread()
        Accessible.role: Accessible.Button
        Accessible.name: root.model ? (root.model.describeOpen ? root.model.texts.cancel : root.model.texts.newThread) : ""
        Accessible.onPressAction: root.model.toggleNewThread()
        RowHover {
            width: newThread.width
            height: newThread.height
            hovering: newThreadArea.containsMouse
            Item {
                width: newThread.width
                height: newThread.height
                IconImage {
                    anchors.centerIn: parent
                    name: root.model && root.model.describeOpen ? "close" : "add"
                    size: 15
                    tint: Design.textSecondary
                }
            }
        }
        MouseArea {
            id: newThreadArea
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
        }
        PlainToolTip {
            text: root.model ? root.model.texts.newThreadHelp : ""
            shown: newThreadArea.containsMouse
        }
    }

    BezelPanel {
        width: root.width
        topInset: 6
        leadingInset: 8
        bottomInset: 6
        trailingInset: 8

        Column {
            id: content
            width: parent.width

            // The new-thread area: opens with the standard spring, closes with the quick one.
            SpringReveal {
                objectName: "newThreadArea"
                animated: !!root.model && root.model.springs
                open: !!root.model && root.model.describeOpen
                width: content.width
                sourceComponent: Item {
                    width: content.width
                    implicitHeight: area.height + 12
                    Column {
                        id: area
                        x: 10
                        y: 10
                        width: content.width - 20
                        spacing: 12
                        Row {
                            id: nameRow
                            width: Math.min(520, area.width)
                            spacing: 8
                            FieldFrame {
                                id: frame
                                width: nameRow.width - add.width - 8
                                anchors.verticalCenter: parent.verticalCenter
                                TextInput {
                                    id: field
                                    activeFocusOnTab: true
                                    objectName: "newThreadField"
                                    width: frame.width - 20
                                    height: Math.ceil(font.pixelSize * 1.4)
                                    verticalAlignment: TextInput.AlignVCenter
                                    text: root.model ? root.model.newThreadName : ""
                                    onTextEdited: root.model.newThreadName = text
                                    font.family: Design.textFamily
                                    font.pixelSize: 15
                                    color: Design.textPrimary
                                    selectionColor: Design.accentSoft
                                    selectedTextColor: Design.textPrimary
                                    clip: true
                                    Accessible.role: Accessible.EditableText
                                    Accessible.editable: true
                                    Accessible.name: root.model ? root.model.texts.namePlaceholder : ""
                                    Keys.onReturnPressed: root.model.addNamedThread()
                                    Keys.onEnterPressed: root.model.addNamedThread()
                                    PlainText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: field.text.length === 0
                                        text: root.model ? root.model.texts.namePlaceholder : ""
                                        font: field.font
                                        color: Design.textTertiary
                                    }
                                }
                            }
                            TolmButton {
                                id: add
                                objectName: "addThreadButton"
                                anchors.verticalCenter: parent.verticalCenter
                                kind: "primary"
                                text: root.model ? root.model.texts.add : ""
                                enabled: !!root.model && root.model.addEnabled
                                onClicked: root.model.addNamedThread()
                            }
                        }
                        // Made with the area, so it is fresh each time the area opens and
                        // stays while the area closes.
                        Loader {
                            active: root.describeView !== null
                            visible: active
                            width: area.width
                            sourceComponent: root.describeView
                            onLoaded: if (item && item.done !== undefined) item.done.connect(root.model.closeNewThread)
                        }
                    }
                }
            }

            // An empty day: today's places outside any thread, or what to do.
            Loader {
                objectName: "todayNoted"
                active: !!root.model && root.model.todayNoted !== null
                visible: active
                width: content.width
                sourceComponent: NotedToday {
                    width: content.width
                    model: root.model.todayNoted
                }
            }
            Item {
                objectName: "todayEmpty"
                visible: !!root.model && root.model.todayEmptyText
                width: content.width
                height: visible ? emptyText.height + 20 : 0
                PlainText {
                    id: emptyText
                    x: 10
                    y: 10
                    width: parent.width - 20
                    horizontalAlignment: Text.AlignLeft
                    text: root.model ? root.model.texts.todayEmpty : ""
                    font.pixelSize: 15
                    color: Design.textSecondary
                    wrapMode: Text.Wrap
                }
            }

            ThreadRowList {
                objectName: "todayRows"
                width: content.width
                model: root.model ? root.model.todayRows : null
            }
            SeeAllButton {
                objectName: "todaySeeAll"
                readonly property string keyboardKey: "todaySeeAll"
                visible: !!root.model && root.model.todaySeeAll
                width: content.width
                height: visible ? implicitHeight : 0
                model: root.model ? root.model.todaySeeAllControl : null
            }

            // The day-end foot.
            Item {
                objectName: "dayEnd"
                visible: !!root.model && root.model.dayEndShown
                width: content.width
                height: visible ? 4 + 1 + 12 + dayEndLine.height + 8 : 0
                Rectangle {
                    y: 4
                    width: parent.width
                    height: 1
                    color: Design.line
                }
                Item {
                    id: dayEndLine
                    x: 10
                    y: 4 + 1 + 12
                    width: parent.width - 20
                    height: root.model && root.model.dayResting ? resting.implicitHeight : beforeYouGo.height
                    PlainText {
                        id: resting
                        objectName: "dayResting"
                        visible: !!root.model && root.model.dayResting
                        text: root.model ? root.model.texts.resting : ""
                        font.pixelSize: 15
                        color: Design.textSecondary
                    }
                    TolmButton {
                        id: beforeYouGo
                        objectName: "beforeYouGo"
                        visible: !!root.model && !root.model.dayResting
                        kind: "primary"
                        icon: "next"
                        text: root.model ? root.model.texts.beforeYouGo : ""
                        onClicked: root.model.closeMyDay()
                    }
                }
            }
        }
    }
}
