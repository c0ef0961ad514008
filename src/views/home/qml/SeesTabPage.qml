import QtQuick
import Vesk.Design

// The Sees tab: six titled sections, 30 apart, under the line about a browser that hides
// its pages (while there is one). Its model comes with the page (a fresh
// one each time the tab is shown); what each section shows and whether it is there at
// all is the model's.
Item {
    id: root
    // The page's model, made by `home` when the page comes.
    property var model: null
    // The Home window's root model, which makes the page's model.
    property var home: null

    implicitHeight: content.item ? content.item.implicitHeight : 0
    // A row's button pressed by key that takes its row away: the keyboard goes where the
    // model says.
    Connections {
        target: root.model
        function onKeyboardMoves(from, to) { Design.handKeyboard(root, from, to); }
    }
    Component.onCompleted: {
        if (!root.model && root.home)
            root.model = root.home.makePage(2, root);
    }

    Loader {
        id: content
        width: root.width
        active: root.model !== null && root.model !== undefined
        sourceComponent: Column {
            id: sections
            width: content.width
            spacing: 30
            readonly property var m: root.model

            // A browser that hides its pages, and the user's way to make it show them.
            Column {
                objectName: "browserLine"
                visible: sections.m.browserLine !== ""
                width: sections.width
                spacing: 8
                PlainText {
                    objectName: "browserText"
                    width: sections.width
                    text: sections.m.browserLine
                    wrapMode: Text.Wrap
                    font.pixelSize: Design.sizeSmall
                }
                TolmButton {
                    objectName: "browserButton"
                    visible: text !== ""
                    kind: "plain"
                    small: true
                    text: sections.m.browserButton
                    onClicked: sections.m.pressBrowserButton()
                }
            }
            HomeSection {
                objectName: "logSection"
                width: sections.width
                title: sections.m.logTitle
                SeesLogPanel {
                    width: sections.width
                    model: sections.m
                }
            }
            HomeSection {
                objectName: "aiChatsSection"
                width: sections.width
                title: sections.m.aiChatsTitle
                SeesAiChats {
                    width: sections.width
                    model: sections.m
                }
            }
            HomeSection {
                objectName: "appsSection"
                width: sections.width
                title: sections.m.appsTitle
                Column {
                    width: sections.width
                    spacing: 10
                    HintLine {
                        width: parent.width
                        text: sections.m.appsHint
                    }
                    Loader {
                        objectName: "appPicker"
                        active: sections.m.picker !== null
                        visible: active
                        width: parent.width
                        height: item ? item.implicitHeight : 0
                        // The picker's counts of this week are read as it comes on screen.
                        Component.onCompleted: {
                            if (active) {
                                setSource(Qt.resolvedUrl("../setup/AppPicker.qml"), {picker: sections.m.picker});
                                sections.m.picker.loadSeenWeek();
                            }
                        }
                        onLoaded: item.width = Qt.binding(() => width)
                    }
                }
            }
            HomeSection {
                objectName: "readersSection"
                headingKey: "readersHeading"
                visible: sections.m.showsReaders
                width: sections.width
                title: sections.m.readersTitle
                small: sections.m.readersCaption
                SeesReaderApps {
                    width: sections.width
                    model: sections.m
                }
            }
            HomeSection {
                objectName: "leftAloneSection"
                headingKey: "leftAloneHeading"
                visible: sections.m.showsLeftAlone
                width: sections.width
                title: sections.m.leftAloneTitle
                small: sections.m.leftAloneCaption
                SeesLeftAlone {
                    width: sections.width
                    model: sections.m
                }
            }
            HomeSection {
                objectName: "sitesSection"
                headingKey: "sitesHeading"
                width: sections.width
                title: sections.m.sitesTitle
                SeesSkippedSites {
                    width: sections.width
                    model: sections.m
                }
            }
        }
    }
}
