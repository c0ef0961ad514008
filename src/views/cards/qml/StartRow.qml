import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// One row of "Also open" or "Also today": the thread's title and app, its tab icons
// (which unfold its tabs under it), and in the morning its note. Clicking the row picks
// the thread up. `thread` is a StartThread.
ColumnLayout {
    id: root
    objectName: "startRow"
    property var thread
    spacing: 0

    // Held in a plain item: a layout does not follow the tab list's height.
    Item {
        Layout.fillWidth: true
        implicitHeight: tabs.implicitHeight
    ThreadTabs {
        id: tabs
        width: parent.width
        model: root.thread.tabs
        RowHover {
            width: parent.width
            height: 44
            showsHighlight: true
            Item {
                width: parent.width
                implicitHeight: 44
                height: 44
                HoverHandler { id: rowHover }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.thread.activate()
                }
                PlainToolTip { shown: rowHover.hovered; text: root.thread.help }
                ThreadMark {
                    x: 8
                    y: 7
                    size: 18
                }
                PlainText {
                    objectName: "rowTitle"
                    x: 36
                    y: 5
                    width: parent.width - x - icons.width - 16
                    text: root.thread.title
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Button
                    Accessible.onPressAction: root.thread.activate()
                }
                StyledText {
                    x: 36
                    y: 24
                    visible: root.thread.hasSub
                    size: 11
                    text: root.thread.sub
                }
                TabIcons {
                    id: icons
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.thread.tabs.hasIcons
                    model: root.thread.tabs
                }
            }
        }
    }
    }
    WordsLine {
        visible: root.thread.hasNote
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.bottomMargin: 6
        tag: root.thread.noteTag
        text: root.thread.note
    }
}
