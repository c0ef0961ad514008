import QtQuick
import Vesk.Design
import Vesk.Views

// What is noted and what never is: three small drawn windows side by side. What the
// program notes shows as outlined bars; everything else as faint lines.
Column {
    id: root
    spacing: 14

    component WindowDot: Rectangle {
        width: 5
        height: 5
        radius: 2.5
        color: Design.line
    }
    component WindowDots: Row {
        spacing: 3
        WindowDot {}
        WindowDot {}
        WindowDot {}
    }
    component KeptBar: Rectangle {
        objectName: "keptBar"
        radius: 3
        color: Design.surface
        border.width: 1.5
        border.color: Design.textPrimary
    }
    component TextLine: Rectangle {
        property int number: 0
        width: SeesIllustrationData.lineWidth(number)
        height: 5
        radius: 2
        color: Design.line
        opacity: 0.7
    }
    component TextLines: Column {
        property int count: 0
        spacing: 4
        Repeater {
            model: parent.count
            delegate: TextLine {
                required property int index
                number: index
            }
        }
    }
    // The frame every drawn window shares: 96 high, muted, rounded, with a soft shadow.
    component WindowFrame: Item {
        default property alias content: inside.data
        height: 96
        SoftShadow {
            anchors.fill: parent
            radius: 12
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Design.surfaceInset
        }
        Item {
            id: inside
            anchors.fill: parent
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Design.edge
        }
    }

    Row {
        id: columns
        width: root.width
        spacing: 14
        Repeater {
            model: SeesIllustrationData.columns
            delegate: Column {
                id: column
                required property var modelData
                width: (columns.width - 2 * columns.spacing) / 3
                spacing: 8

                Item {
                    width: column.width
                    height: 96 + 4
                    WindowFrame {
                        objectName: "window-" + column.modelData.window
                        width: parent.width

                        // The browser: the tab in front and the address are noted.
                        Item {
                            anchors.fill: parent
                            visible: column.modelData.window === "browser"
                            Row {
                                x: 8
                                y: 7
                                spacing: 4
                                WindowDots { anchors.verticalCenter: parent.verticalCenter }
                                KeptBar { width: 54; height: 10 }
                                Repeater {
                                    model: 2
                                    delegate: Rectangle {
                                        width: 30
                                        height: 10
                                        radius: 3
                                        color: Design.line
                                        opacity: 0.6
                                    }
                                }
                            }
                            KeptBar {
                                x: 8
                                y: 7 + 10 + 5
                                width: parent.width - 16
                                height: 9
                            }
                            TextLines {
                                x: 8
                                y: 7 + 10 + 5 + 9 + 8
                                count: 3
                            }
                        }

                        // An app: the name of the open file is noted.
                        Item {
                            anchors.fill: parent
                            visible: column.modelData.window === "app"
                            Row {
                                x: 8
                                y: 8
                                spacing: 6
                                WindowDots { anchors.verticalCenter: parent.verticalCenter }
                                KeptBar { width: 64; height: 8 }
                            }
                            Item {
                                x: 8
                                y: 8 + 8 + 9
                                width: parent.width - 16
                                height: parent.height - y - 8
                                Rectangle {
                                    width: 26
                                    height: parent.height
                                    radius: 3
                                    color: Design.line
                                }
                                TextLines {
                                    x: 26 + 6 + 8
                                    count: 4
                                }
                            }
                        }

                        // A window whose content is never read: nothing is noted.
                        Item {
                            anchors.fill: parent
                            visible: column.modelData.window === "never"
                            Row {
                                x: 8
                                y: 8
                                spacing: 6
                                WindowDots { anchors.verticalCenter: parent.verticalCenter }
                                Rectangle {
                                    width: 50
                                    height: 8
                                    radius: 3
                                    color: Design.line
                                }
                            }
                            TextLines {
                                x: 8
                                y: 8 + 8 + 9
                                count: 5
                            }
                            IconImage {
                                name: "skipped"
                                size: 13
                                tint: Design.textTertiary
                                x: parent.width - 8 - width
                                y: parent.height - 8 - height
                            }
                        }
                    }
                }
                PlainText {
                    width: column.width
                    text: column.modelData.heading
                    font.family: Design.textFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Design.textPrimary
                    wrapMode: Text.Wrap
                }
                PlainText {
                    width: column.width
                    text: column.modelData.description
                    font.family: Design.textFamily
                    font.pixelSize: 13
                    color: Design.textSecondary
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
