import QtQuick
import Vesk.Design
import "qrc:/vesk/views/setup"

// A sample chat window with the teach overlay over it, as a compositor would show them.
Item {
    id: root
    property var model
    width: 760
    height: 540

    Rectangle {
        anchors.fill: parent
        color: "#f4f1ea"
        Rectangle {
            width: parent.width
            height: 72
            color: "#e6e0d4"
            Text {
                x: 24
                y: 18
                width: 220
                height: 22
                text: "Design review with Anna Schmidt, Jonas Weber and the whole Berlin product team"
                elide: Text.ElideRight
                font.pixelSize: 17
                font.bold: true
                color: "#222222"
            }
            Text {
                x: 24
                y: 44
                text: "online"
                font.pixelSize: 12
                color: "#666666"
            }
        }
        Column {
            x: 24
            y: 96
            spacing: 14
            Repeater {
                model: 6
                Rectangle {
                    width: 260 + (index % 3) * 90
                    height: 34
                    radius: 10
                    color: index % 2 ? "#d8e7f7" : "#ffffff"
                }
            }
        }
        Rectangle {
            x: 16
            y: 480
            width: parent.width - 32
            height: 44
            radius: 8
            color: "#ffffff"
            border.color: "#cccccc"
        }
    }
    TeachView {
        objectName: "teachView"
        anchors.fill: parent
        model: root.model
    }
}
