import QtQuick
import Vesk.Design
import Vesk.Views

// Where the user's data stays and where it travels: steps joined by arrows, a rule, and
// three plain lines. It only draws; its texts come from its model (WhereThingsGoModel).
Column {
    id: root
    property var model
    spacing: 8

    Repeater {
        model: root.model.steps
        delegate: Column {
            id: stepBlock
            required property var modelData
            width: root.width
            spacing: 8
            // The arrow stands in the icon column, under the icon above it.
            Item {
                objectName: "flowArrow"
                visible: stepBlock.modelData.arrowBefore
                width: 20
                height: 13
                Accessible.ignored: true
                IconImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "arrowDown"
                    size: 13
                    tint: Design.textTertiary
                }
            }
            Item {
                objectName: "flowStep"
                width: root.width
                implicitHeight: Math.max(1 + 15, stepTexts.implicitHeight)
                height: implicitHeight
                Accessible.role: Accessible.StaticText
                Accessible.name: stepBlock.modelData.title + ", " + stepBlock.modelData.text
                IconImage {
                    x: (20 - 15) / 2
                    y: 1
                    name: stepBlock.modelData.icon
                    size: 15
                    tint: Design.textPrimary
                }
                Column {
                    id: stepTexts
                    x: 20 + 12
                    width: parent.width - x
                    spacing: 2
                    PlainText {
                        id: stepTitle
                        width: parent.width
                        text: stepBlock.modelData.title
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Design.textPrimary
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                    PlainText {
                        width: parent.width
                        text: stepBlock.modelData.text
                        font.pixelSize: 13
                        color: Design.textSecondary
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    Item {
        width: root.width
        height: 4 + 1
        Rectangle {
            y: 4
            width: parent.width
            height: 1
            color: Design.line
        }
    }

    Column {
        width: root.width
        topPadding: 4
        spacing: 8
        Repeater {
            model: root.model.lines
            delegate: Item {
                id: plainLine
                required property var modelData
                objectName: "plainLine"
                width: root.width
                implicitHeight: Math.max(13, lineText.implicitHeight)
                height: implicitHeight
                IconImage {
                    x: (20 - 13) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    name: plainLine.modelData.icon
                    size: 13
                    tint: Design.textSecondary
                }
                PlainText {
                    id: lineText
                    x: 20 + 10
                    width: parent.width - x
                    anchors.verticalCenter: parent.verticalCenter
                    text: plainLine.modelData.text
                    font.pixelSize: 13
                    color: Design.textSecondary
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
