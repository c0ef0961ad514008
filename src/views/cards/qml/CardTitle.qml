import QtQuick
import Vesk.Design
import Vesk.Views

// A card's heading: the day mark and the title in the display face at 26 points. A
// title longer than two lines first shrinks (down to 85 %, 22.1 points), then is cut;
// it never takes a third line and otherwise keeps its own height.
Item {
    id: root
    property string icon
    property string text
    property string time: "any"
    readonly property alias titleItem: title
    implicitWidth: mark.width + 12 + measure.implicitWidth
    implicitHeight: Math.max(mark.height, title.height)

    DayMark {
        id: mark
        icon: root.icon
        time: root.time
        anchors.verticalCenter: parent.verticalCenter
    }
    // The title at its full size and at each smaller size down to 85 %, laid out as
    // the title is, to find the largest size that fits two lines.
    PlainText {
        id: measure
        visible: false
        text: root.text
        font.family: Design.displayFamily
        font.pixelSize: 26
        font.weight: Font.Bold
        font.letterSpacing: { Design.fontSetId; return Design.tracking(26); }
    }
    // The sizes tried, largest first; the last is 85 % of the full size.
    readonly property var sizes: [26, 25, 24, 23, 22.1]
    Repeater {
        id: trials
        model: root.sizes
        PlainText {
            required property real modelData
            visible: false
            width: title.width
            text: root.text
            // A whole font: its size between whole pixels replaces the text's own.
            font: Design.fontAtPixels(measure.font, modelData)
            wrapMode: Text.Wrap
        }
    }
    readonly property real fittedSize: {
        for (let i = 0; i < trials.count; ++i) {
            const trial = trials.itemAt(i);
            if (trial && trial.lineCount <= 2)
                return root.sizes[i];
        }
        return root.sizes[root.sizes.length - 1];
    }
    PlainText {
        id: title
        objectName: "cardTitle"
        x: mark.width + 12
        width: Math.max(0, root.width - x)
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: Design.fontAtPixels(measure.font, root.fittedSize)
        color: Design.textPrimary
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
    }
}
