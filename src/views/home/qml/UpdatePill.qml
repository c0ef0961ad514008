import QtQuick
import Vesk.Design

// The capsule that offers a waiting update: the export icon and, in a wide window,
// its words. `pill` is the model's description (text, help, accessible name).
PressStyle {
    id: root
    property var pill
    pressScale: 0.985
    implicitHeight: 8 + capsule.height + 16
    implicitWidth: capsule.implicitWidth

    Accessible.role: Accessible.Button
    Accessible.name: pill ? pill.accessibleName : ""
    Accessible.onPressAction: root.clicked()

    Rectangle {
        id: capsule
        y: 8
        width: root.width
        height: Math.max(words.implicitHeight, 13) + 14
        radius: height / 2
        color: Design.accent
        implicitWidth: content.implicitWidth + 20
        Row {
            id: content
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            IconImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "export"
                size: 13
                tint: Design.onAccent
            }
            PlainText {
                id: words
                visible: root.pill ? root.pill.showsText : false
                anchors.verticalCenter: parent.verticalCenter
                text: root.pill ? root.pill.text : ""
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: Design.onAccent
                Accessible.ignored: true
            }
        }
        HoverHandler { id: hover }
    }
    PlainToolTip {
        text: root.pill ? root.pill.help : ""
        shown: hover.hovered
    }
}
