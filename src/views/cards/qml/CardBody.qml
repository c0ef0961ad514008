import QtQuick
import QtQuick.Controls
import Vesk.Design

// The part of a card between its title and its footer. It is as high as the one item it
// holds, up to `maxHeight`; what does not fit scrolls here, with a visible scroll bar,
// so a card never grows past the screen and its title and footer stay in view.
Flickable {
    id: body
    property real maxHeight: Infinity
    // What it holds: one item, as high as all of it.
    readonly property Item held: contentItem.children.length > 0 ? contentItem.children[0] : null
    readonly property real fullHeight: held ? held.height : 0
    readonly property bool scrolls: fullHeight > maxHeight + 0.5
    implicitHeight: Math.max(0, Math.min(fullHeight, maxHeight))
    height: implicitHeight
    contentWidth: width
    contentHeight: fullHeight
    interactive: scrolls
    clip: scrolls
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    ScrollBar.vertical: ScrollBar {
        policy: body.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    // A part that takes the keyboard scrolls into view.
    FocusFollower { flickable: body }
}
