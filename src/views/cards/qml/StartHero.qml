import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// The pick-up block of a start card: the thread large inside its own tab list, its
// title (which picks it up), the reason or "You left it" line or else its last place,
// the tab icons, and its note. `model` is a StartThread.
ThreadTabs {
    id: root
    objectName: "pickUpBlock"
    property var thread
    property real spacing: 12
    model: thread.tabs

    ColumnLayout {
        width: root.width
        height: implicitHeight
        spacing: root.spacing
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            ThreadMark {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 4
                size: 26
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                PlainText {
                    objectName: "heroTitle"
                    Layout.fillWidth: true
                    text: root.thread.title
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Design.displayFamily
                    font.pixelSize: Design.sizeSection
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Button
                    Accessible.onPressAction: root.thread.activate()
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.thread.activate()
                    }
                }
                StyledText {
                    objectName: "heroLine"
                    Layout.fillWidth: true
                    visible: root.thread.showsLine
                    size: 13
                    text: root.thread.line
                    wrapMode: Text.Wrap
                }
                PlaceLine {
                    Layout.fillWidth: true
                    visible: root.thread.showsPlace
                    lead: root.thread.lead
                    bundleID: root.thread.placeBundleID
                    text: root.thread.placeText
                    tooltip: root.thread.placeTooltip
                }
                TabIcons {
                    visible: root.thread.tabs.hasIcons
                    Layout.topMargin: 2
                    model: root.thread.tabs
                }
            }
        }
        NoteLine {
            visible: !!root.thread.noteLine
            Layout.fillWidth: true
            Layout.leftMargin: 36
            model: root.thread.noteLine
        }
    }
}
