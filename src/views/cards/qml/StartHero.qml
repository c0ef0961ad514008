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
    model: thread.tabs

    ColumnLayout {
        width: root.width
        height: implicitHeight
        spacing: root.spacing
        ThreadHero {
            objectName: "startHero"
            Layout.fillWidth: true
            model: root.thread.hero
        }
        NoteLine {
            visible: !!root.thread.noteLine
            Layout.fillWidth: true
            Layout.leftMargin: 36
            model: root.thread.noteLine
        }
    }
}
