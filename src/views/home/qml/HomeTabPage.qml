import QtQuick
import Vesk.Design
import Vesk.Views
// The cards' shared blocks (the reopen notice and the which-thread question).
import "qrc:/vesk/cards/qml" as Cards

// The Home tab's page: the first-run page while there is no thread, else the thread
// page (the pick-up hero or the all-closed block, the reopen and question blocks,
// Today, the places not in a thread, Earlier and Closed). Every text, order and
// decision comes from `model` (a HomeTabView); this file only lays out.
Item {
    id: root
    objectName: "homeTabPage"
    property var model: null
    // "Describe my work" in its compact form, from its own issue: the page shows it
    // where the describe lead and the new-thread area open. None: left out.
    property Component describeView: null
    // The same for the new-thread area of the Today section (its done action closes the area).
    property Component areaDescribeView: null

    implicitHeight: page.item ? page.item.implicitHeight : 1

    // A thread closed, reopened or brought back by key: the keyboard follows it (its
    // "Undo" above the page, its row, the hero that shows it).
    Connections {
        target: root.model
        function onKeyboardMoves(from, to) {
            Design.handKeyboard(root.Window.window ? root.Window.window.contentItem : root, from, to);
        }
    }

    Loader {
        id: page
        width: root.width
        sourceComponent: !root.model ? null : root.model.firstRun ? firstRunPage : threadPageComponent
    }

    // --- First-run page ---
    Component {
    id: firstRunPage
    Column {
        id: firstRun
        objectName: "firstRunPage"
        width: root.width
        spacing: 28

        Reveal {
            index: 0
            width: firstRun.width
            Column {
                width: firstRun.width
                spacing: 6
                PlainText {
                    objectName: "firstRunHeadline"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.model ? root.model.headline : ""
                    font.family: Design.displayFamily
                    font.pixelSize: 26
                    font.weight: Font.Bold
                    font.letterSpacing: { Design.fontSetId; return Design.fontSetId === "C" ? 0 : -0.312; }
                    color: Design.textPrimary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                }
                PlainText {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.model ? root.model.texts.intro1 : ""
                    font.pixelSize: 15
                    color: Design.textSecondary
                    wrapMode: Text.Wrap
                }
                PlainText {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.model ? root.model.texts.intro2 : ""
                    font.pixelSize: 13
                    color: Design.textTertiary
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 2 }
                PlainText {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.model ? root.model.texts.intro3 : ""
                    font.pixelSize: 13
                    color: Design.textTertiary
                    wrapMode: Text.Wrap
                }
            }
        }

        Reveal {
            index: 1
            width: firstRun.width
            BezelPanel {
                objectName: "waitingBlock"
                width: firstRun.width
                Column {
                    width: parent.width
                    Item {
                        width: parent.width
                        height: sighting.height + 28
                        Row {
                            id: sighting
                            x: 10
                            y: 14
                            width: parent.width - 20
                            spacing: 8
                            AppBadge {
                                id: badge
                                visible: root.model && root.model.sightingBundleID.length > 0
                                bundleID: root.model ? root.model.sightingBundleID : ""
                                size: 18
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            PlainText {
                                objectName: "sightingLine"
                                width: sighting.width - (badge.visible ? badge.width + 8 : 0)
                                horizontalAlignment: Text.AlignLeft
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.model ? root.model.sightingLine : ""
                                font.pixelSize: 13
                                color: Design.textSecondary
                                maximumLineCount: 1
                                elide: Text.ElideMiddle
                            }
                        }
                    }
                    Repeater {
                        model: root.model ? root.model.placeholderRows : []
                        Column {
                            required property var modelData
                            width: parent.width
                            Rectangle { width: parent.width; height: 1; color: Design.line }
                            Item {
                                width: parent.width
                                height: placeholder.height + 28
                                Column {
                                    id: placeholder
                                    x: 10
                                    y: 14
                                    spacing: 8
                                    Rectangle {
                                        width: modelData.bar
                                        height: 12
                                        radius: 6
                                        color: Design.surfaceInset
                                    }
                                    Row {
                                        spacing: -6
                                        Repeater {
                                            model: modelData.icons
                                            // A square with a 2-point rim in the panel's colour, so
                                            // overlapping squares stay apart.
                                            Rectangle {
                                                width: 24
                                                height: 24
                                                radius: 7
                                                color: Design.surface
                                                Rectangle {
                                                    x: 2
                                                    y: 2
                                                    width: 20
                                                    height: 20
                                                    radius: 6
                                                    color: Design.surfaceInset
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Reveal {
            index: 2
            // Without the describe view there is nothing to lead to: the lead is left out.
            visible: root.describeView !== null
            width: firstRun.width
            Column {
                width: firstRun.width
                spacing: 10
                TolmButton {
                    objectName: "describeLeadButton"
                    x: -9
                    kind: "quiet"
                    small: true
                    text: root.model ? root.model.describeLeadLabel : ""
                    onClicked: root.model.toggleDescribeLead()
                }
                SpringReveal {
                    objectName: "describeLead"
                    animated: !!root.model && root.model.springs
                    open: !!root.model && root.model.describeLead && root.describeView !== null
                    width: firstRun.width
                    sourceComponent: root.describeView
                    onLoaded: if (item && item.done !== undefined) item.done.connect(root.model.hideDescribeLead)
                }
            }
        }
    }

    }

    // --- Thread page ---
    Component {
    id: threadPageComponent
    Column {
        id: threadPage
        objectName: "threadPage"
        width: root.width
        spacing: 40

        // Top block: every thread closed, or the thread to pick up.
        BezelPanel {
            objectName: "allClosedPanel"
            visible: !!root.model && root.model.allClosed && root.model.allClosedBlock !== null
            width: threadPage.width
            lifted: true
            topInset: 24
            leadingInset: 24
            bottomInset: 24
            trailingInset: 22
            Column {
                width: parent.width
                spacing: 14
                Loader {
                    active: !!root.model && root.model.allClosedBlock !== null
                    width: parent.width
                    sourceComponent: AllClosedBlock {
                        width: parent ? parent.width : 0
                        model: root.model.allClosedBlock
                    }
                }
                // It comes and goes with a fade (and the lead's springs).
                SpringReveal {
                    objectName: "allClosedDescribe"
                    animated: !!root.model && root.model.springs
                    open: !!root.model && root.model.describeLead && root.describeView !== null
                    width: parent.width
                    sourceComponent: root.describeView
                    onLoaded: if (item && item.done !== undefined) item.done.connect(root.model.hideDescribeLead)
                }
            }
        }
        PickUpBlock {
            objectName: "pickUpBlock"
            visible: !!root.model && !root.model.allClosed
            width: threadPage.width
            model: root.model
        }

        Loader {
            objectName: "reopenSlot"
            active: !!root.model && root.model.reopenBlock !== null
            visible: active
            width: threadPage.width
            sourceComponent: Cards.ReopenBlock {
                width: threadPage.width
                model: root.model.reopenBlock
            }
        }
        Loader {
            objectName: "questionSlot"
            active: !!root.model && root.model.questionBlock !== null
            visible: active
            width: threadPage.width
            sourceComponent: Cards.QuestionBlock {
                width: threadPage.width
                model: root.model.questionBlock
            }
        }

        TodaySection {
            objectName: "todaySection"
            width: threadPage.width
            model: root.model
            describeView: root.areaDescribeView
        }

        Loader {
            objectName: "notedTodayPanel"
            active: !!root.model && root.model.notedToday !== null
            visible: active
            width: threadPage.width
            sourceComponent: BezelPanel {
                width: threadPage.width
                topInset: 6
                leadingInset: 8
                bottomInset: 6
                trailingInset: 8
                NotedToday {
                    width: parent.width
                    model: root.model.notedToday
                }
            }
        }

        Loader {
            objectName: "earlierSlot"
            active: !!root.model && root.model.earlierShown
            visible: active
            width: threadPage.width
            sourceComponent: EarlierSection {
                width: threadPage.width
                model: root.model.earlierSection
            }
        }

        HomeSection {
            objectName: "closedSection"
            visible: !!root.model && root.model.closedShown
            width: threadPage.width
            title: root.model ? root.model.texts.closed : ""
            small: root.model ? root.model.closedSmall : ""
            ClosedList {
                width: threadPage.width
                model: root.model ? root.model.closedList : null
            }
        }
    }
    }
}
