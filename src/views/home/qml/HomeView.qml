import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
// The cards' shared blocks (the undo line).
import "qrc:/vesk/cards/qml" as Cards
import "qrc:/vesk/views/setup"

// The content of the Home window: the sidebar, a hairline and the scrolling page
// column with the status line, the undo line and the page of the chosen tab. Widths,
// the gate and every text come from `model` (the root model); this file only lays out.
Rectangle {
    id: root
    objectName: "homeView"
    property var model
    // The actions into the application, handed on to the pages.
    property var actions
    // The update state (the model shows its pill).
    property var updates
    // The tab shown, by its name ("home" ... "settings").
    readonly property string tab: model ? model.tabName : ""
    // The page of each tab, in the order of the tabs. A page makes its own view model
    // with `model.makePage(tab, page)` when it comes, and it goes with the page.
    property list<Component> pages: [homeTabPage, reflectTabPage, seesTabPage, privacyTabPage, settingsTabPage]
    // Slots for views built elsewhere: the sign-in panel and the feedback link; the undo
    // line is the shared one unless a caller gives another.
    property Component signInPanel: null
    property Component feedbackLink: null
    property Component undoLine: null

    color: Design.windowBackground
    implicitWidth: 560
    implicitHeight: 460

    // The window opened (or came back) with the keyboard nowhere: it starts where the
    // model says, on the tab shown.
    readonly property var keyboardStart: model ? model.keyboardStart : []
    onKeyboardStartChanged: Design.keyboardStartsIn(root, root.keyboardStart)
    Component.onCompleted: Design.keyboardStartsIn(root, root.keyboardStart)

    Binding {
        target: root.model
        property: "width"
        value: root.width
        when: root.model !== null && root.model !== undefined
    }

    HomeSidebar {
        id: sidebar
        objectName: "sidebar"
        width: root.model ? root.model.sidebarWidth : 200
        height: root.height
        model: root.model
        feedbackLink: root.feedbackLink
    }
    Rectangle {
        id: divider
        x: sidebar.width
        width: 1
        height: root.height
        color: Design.line
    }

    Flickable {
        id: scroller
        objectName: "pageScroller"
        x: divider.x + 1
        width: root.width - x
        height: root.height
        contentWidth: width
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; minimumSize: 0.1 }
        // The control that takes the keyboard scrolls into view.
        FocusFollower { flickable: scroller }

        NumberAnimation {
            id: toTopMotion
            target: scroller
            property: "contentY"
            to: 0
            duration: Design.smoothSpringMs
            easing: Design.smoothSpring
        }

        Column {
            id: column
            width: scroller.width
            // The anchor "top" is the column's own top edge.
            Loader {
                objectName: "signedOutPage"
                active: root.model ? root.model.showsSignedOutPage : false
                visible: active
                width: column.width
                height: item ? item.implicitHeight : 0
                sourceComponent: SignedOutPage {
                    account: root.model ? root.model.account : null
                    line: root.model ? root.model.signedOutLine : ""
                    keyringLine: root.model ? root.model.keyringLine : ""
                    signInPanel: root.signInPanel
                }
            }
            Item {
                id: padded
                readonly property real margin: root.model ? root.model.sideMargin : 36
                width: Math.min(column.width, root.model ? root.model.maxPageWidth : 960)
                height: stack.height + 30 + 40
                Column {
                    id: stack
                    objectName: "pageStack"
                    x: padded.margin
                    y: 30
                    width: padded.width - 2 * padded.margin
                    spacing: 22
                    TolmStateLine {
                        objectName: "stateLine"
                        width: stack.width
                        line: root.model ? root.model.stateLine : null
                        onAct: root.model.stateLineClicked()
                    }
                    Loader {
                        objectName: "undoLine"
                        active: root.model ? root.model.undoLine !== null && root.model.undoLine !== undefined : false
                        visible: active
                        width: stack.width
                        height: item ? item.implicitHeight : 0
                        sourceComponent: root.undoLine !== null ? root.undoLine : sharedUndo
                    }
                    Loader {
                        id: page
                        objectName: "page"
                        width: stack.width
                        height: item ? Math.max(item.implicitHeight, 1) : 1
                        // A new page each time its tab is chosen, so its view state starts empty.
                        sourceComponent: root.model && root.model.tab < root.pages.length
                            ? root.pages[root.model.tab] : emptyPage
                    }
                }
            }
        }
    }

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onTabChanged() {
            toTopMotion.stop();
            scroller.contentY = 0;
        }
        function onToTopChanged() {
            toTopMotion.stop();
            if (Design.reduceMotion)
                scroller.contentY = 0;
            else
                toTopMotion.start();
        }
    }

    // The Home tab's page.
    Component {
        id: homeTabPage
        HomeTabPage {
            id: homePage
            Component.onCompleted: model = root.model ? root.model.makePage(0, homePage) : null
            describeView: model && model.canDescribe ? leadDescribe : null
            areaDescribeView: model && model.canDescribe ? areaDescribe : null
            // "Describe my work", a fresh model each time it opens, in the lead or the area.
            property Component leadDescribe: Component {
                Item {
                    id: leadHolder
                    // Made before the panel, so the panel never sees itself without a model.
                    readonly property QtObject describeModel: homePage.model.makeDescribe(leadHolder, false)
                    implicitHeight: leadPanel.height
                    Loader {
                        id: leadPanel
                        width: leadHolder.width
                        sourceComponent: Component {
                            DescribeView { model: leadHolder.describeModel }
                        }
                    }
                }
            }
            property Component areaDescribe: Component {
                Item {
                    id: areaHolder
                    // Made before the panel, so the panel never sees itself without a model.
                    readonly property QtObject describeModel: homePage.model.makeDescribe(areaHolder, true)
                    implicitHeight: areaPanel.height
                    Loader {
                        id: areaPanel
                        width: areaHolder.width
                        sourceComponent: Component {
                            DescribeView { model: areaHolder.describeModel }
                        }
                    }
                }
            }
            Binding {
                target: homePage.model
                property: "narrow"
                value: root.model ? root.model.homeNarrow : false
                when: !!homePage.model
            }
        }
    }

    // The Reflect tab's page.
    Component {
        id: reflectTabPage
        ReflectTabPage {
            id: reflectPage
            model: root.model ? root.model.makePage(1, reflectPage) : null
        }
    }

    // The Sees tab's page.
    Component {
        id: seesTabPage
        SeesTabPage { home: root.model }
    }

    // The Privacy tab's page (tab 3).
    Component {
        id: privacyTabPage
        PrivacyTabPage {
            id: privacyPage
            model: root.model ? root.model.makePage(3, privacyPage) : null
        }
    }

    // The Settings tab's page.
    Component {
        id: settingsTabPage
        SettingsTabPage {
            id: settingsPage
            model: root.model ? root.model.makePage(4, settingsPage) : null
            wide: root.model ? root.model.settingsWide : false
        }
    }

    Component {
        id: emptyPage
        Item { implicitHeight: 1 }
    }

    // The shared undo line of the Brain's offer, in a flat panel.
    Component {
        id: sharedUndo
        BezelPanel {
            topInset: 10
            bottomInset: 10
            leadingInset: 14
            trailingInset: 14
            Cards.UndoLine {
                width: parent.width
                model: root.model ? root.model.undoLineModel : null
            }
        }
    }
}
