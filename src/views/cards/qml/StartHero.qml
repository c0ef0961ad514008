import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Views

// The pick-up block of a start card: the thread's shared heading inside its own tab
// list (the title picks it up; the line or else the last place, then the tab icons),
// and its note under the title. `thread` is a StartThread.
ThreadTabs {
    id: root
    objectName: "pickUpBlock"
    property var thread
    property real spacing: 12
    model: thread ? thread.tabs : null

    ColumnLayout {
        width: root.width
        height: implicitHeight
        spacing: root.spacing
        ThreadHero {
            objectName: "startHero"
            Layout.fillWidth: true
            model: root.thread ? root.thread.hero : null
        }
        // Made only with a note: a line without its model would read from nothing.
        Loader {
            active: !!root.thread && !!root.thread.noteLine
            visible: active
            Layout.fillWidth: true
            Layout.leftMargin: 36
            Layout.preferredHeight: item ? item.implicitHeight : 0
            sourceComponent: NoteLine {
                width: parent ? parent.width : 0
                model: root.thread ? root.thread.noteLine : null
            }
        }
    }
}
