import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Views
import Vesk.Account
import Vesk.Setup
import "qrc:/vesk/views/setup"

// The setup window's content: the welcome band on the first step, the progress line,
// the page of the step in an area that grows with it, a hairline and the footer, over
// a tint that moves along the ramp. Every decision and text comes from `model`.
Rectangle {
    id: root
    objectName: "setupView"
    property var model
    // "Describe my work" on the last page, with a fresh model each time the page comes.
    property Component describeView: Component {
        Item {
            id: holder
            // Made before the panel, so the panel never sees itself without a model.
            readonly property QtObject describeModel: root.model.makeDescribe(holder)
            implicitHeight: panel.height
            Loader {
                id: panel
                width: holder.width
                sourceComponent: Component {
                    DescribeView { model: holder.describeModel }
                }
            }
        }
    }
    property Component seesIllustration: Component { SeesIllustration {} }
    property Component aiChatRows: Component {
        AIChatRows {
            seeing: root.model.seeing
            apps: root.model.aiApps
            showName: (bundleID, name) => root.model.showName(bundleID, name)
        }
    }
    // The measured height of the page shown, 420 until the first page reports.
    property real stepHeight: 420
    readonly property string pageKey: model ? model.page + ":" + model.step : ""
    // The page area is as tall as the page, up to its maximum; the column around it
    // (band, progress line, divider, footer) is what the window follows.
    readonly property real pageAreaHeight: Math.min(root.stepHeight, root.model.maxStepHeight)
    readonly property real frameHeight: band.height + progress.height + divider.height + footer.height

    // Where the keyboard goes as a page comes is the model's: a page that comes while
    // nothing has the keyboard (the window just opened, the sign-in's code field gone
    // with its page) starts it on the first of the model's places that shows; one that
    // comes by the footer's button pressed by key takes it where the model says (the
    // page's heading while that button stays). A page's own field that takes the
    // keyboard as it comes keeps it.
    Connections {
        target: root.model
        function onKeyboardMoves(from, to) { Design.handKeyboard(root, from, to); }
    }
    onPageKeyChanged: Design.keyboardStartsIn(root, root.model.keyboardPlaces)
    Component.onCompleted: Design.keyboardStartsIn(root, root.model.keyboardPlaces)

    color: Design.surface
    implicitWidth: 640
    implicitHeight: frameHeight + pageAreaHeight

    // The tint: the ramp at how far along the user is, fading down over 170.
    property real tint: model ? model.fraction : 0
    Behavior on tint { NumberAnimation { duration: Design.smoothSpringMs; easing: Design.smoothSpring } }
    Rectangle {
        objectName: "tint"
        width: root.width
        height: 170
        gradient: Gradient {
            GradientStop { position: 0; color: Design.rampColor(root.tint, Design.dark) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Column {
        id: column
        width: 640

        WelcomeBand {
            id: band
            objectName: "welcomeBand"
            visible: root.model.step === 0
            height: visible ? 176 : 0
            width: column.width
            wordmark: root.model.texts.wordmark
        }

        Item {
            id: progress
            width: column.width
            height: 18 + 22
            SetupThread {
                id: thread
                objectName: "setupThread"
                x: 32
                y: 18
                width: parent.width - 64
                height: 22
                last: root.model.shownLast
                progress: root.model.shownStep
                dark: Design.dark
                hairline: Design.line
                tertiary: Design.textTertiary
                surface: Design.surface
                Behavior on progress {
                    enabled: !Design.reduceMotion
                    NumberAnimation { duration: Design.smoothSpringMs; easing: Design.smoothSpring }
                }
                Accessible.role: Accessible.ProgressBar
                Accessible.name: label
            }
        }

        Flickable {
            id: pageArea
            objectName: "pageArea"
            width: column.width
            // A window kept at its minimum size gives the page area the room the column
            // leaves, so the footer always sits on the window's bottom edge.
            height: Math.max(root.pageAreaHeight, root.height - root.frameHeight)
            contentWidth: width
            contentHeight: pages.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; minimumSize: 0.1 }
            FocusFollower { flickable: pageArea }

            Column {
                id: pages
                readonly property string keyboardKey: "page"
                width: pageArea.width
                // One page at a time, made anew for every step: a new page starts at the top.
                Repeater {
                    model: [root.pageKey]
                    delegate: Item {
                        id: page
                        objectName: "page"
                        width: pages.width
                        height: body.height + 18 + 28
                        Component.onCompleted: pageArea.contentY = 0
                        onHeightChanged: root.stepHeight = height
                        Loader {
                            id: body
                            x: 32
                            y: 18
                            width: page.width - 64
                            sourceComponent: root.pageComponent(root.model.page)
                        }
                    }
                }
            }
        }

        Rectangle {
            id: divider
            width: column.width
            height: 1
            color: Design.line
        }

        SetupFooter {
            id: footer
            width: column.width
            model: root.model
        }
    }

    function pageComponent(name) {
        switch (name) {
        case "welcome": return welcomePage;
        case "sees": return seesPage;
        case "signIn": return signInPage;
        case "youreIn": return youreInPage;
        case "nameOnly": return nameOnlyPage;
        case "workday": return workdayPage;
        case "apps": return appsPage;
        case "chats": return chatsPage;
        case "skip": return skipPage;
        default: return describePage;
        }
    }

    Component { id: welcomePage; WelcomePage { model: root.model } }
    Component { id: seesPage; RememberedPage { model: root.model; illustration: root.seesIllustration } }
    Component {
        id: signInPage
        Reveal {
            index: 0
            SignInPanel { width: parent ? parent.width : 0; model: root.model.signInPanel }
        }
    }
    Component {
        id: youreInPage
        Reveal {
            index: 0
            YoureInPanel { width: parent ? parent.width : 0; model: root.model.youreInPanel }
        }
    }
    Component {
        id: nameOnlyPage
        Reveal {
            index: 0
            NamePanel {
                width: parent ? parent.width : 0
                panel: root.model
                // Return in the name goes on as the footer's Return does.
                onSubmitted: root.model.submitPage()
            }
        }
    }
    Component { id: workdayPage; WorkdayPage { model: root.model } }
    Component { id: appsPage; AppsPage { model: root.model } }
    Component { id: chatsPage; ChatsPage { model: root.model; rows: root.aiChatRows } }
    Component { id: skipPage; SkipPage { model: root.model } }
    Component {
        id: describePage
        Loader {
            id: describeSlot
            objectName: "describeSlot"
            width: parent ? parent.width : 0
            sourceComponent: root.describeView
        }
    }
}
