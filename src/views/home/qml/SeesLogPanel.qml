import QtQuick
import Vesk.Design
import "../setup"

// Today's log: the drawing of what Vesk keeps, a rule, then the line that every
// name remembered today is in the log, with "Forget the last 15 minutes" and "Show
// today's log" beside it when they fit, else under it.
BezelPanel {
    id: root
    property var model
    topInset: 14
    bottomInset: 14
    leadingInset: 16
    trailingInset: 16

    Column {
        id: column
        width: root.width - 8 - root.leadingInset - root.trailingInset
        spacing: 12

        SeesIllustration {
            objectName: "illustration"
            width: column.width
        }
        Rectangle {
            objectName: "rule"
            width: column.width
            height: 1
            color: Design.line
        }

        Item {
            id: logLine
            objectName: "logLine"
            readonly property bool wide: root.model.logLineWide(column.width, measure.implicitWidth,
                forget.implicitWidth, showLog.implicitWidth)
            width: column.width
            height: wide ? Math.max(line.height, buttons.height)
                         : line.height + 10 + buttons.height

            PlainText {
                id: measure
                visible: false
                text: root.model.logText
                font: line.font
            }
            PlainText {
                id: line
                objectName: "logText"
                width: logLine.wide ? implicitWidth : logLine.width
                y: logLine.wide ? (logLine.height - height) / 2 : 0
                text: root.model.logText
                wrapMode: logLine.wide ? Text.NoWrap : Text.Wrap
                font.pixelSize: Design.sizeBody
            }
            Row {
                id: buttons
                objectName: "logButtons"
                spacing: logLine.wide ? 16 : 8
                x: logLine.wide ? logLine.width - width : 0
                y: logLine.wide ? (logLine.height - height) / 2 : line.height + 10
                TolmButton {
                    id: forget
                    objectName: "forget"
                    kind: "quiet"
                    small: true
                    text: root.model.forgetLabel
                    onClicked: root.model.forget()
                    PlainToolTip { text: root.model.forgetHelp; shown: forget.hover }
                }
                TolmButton {
                    id: showLog
                    objectName: "showLog"
                    kind: "plain"
                    small: true
                    text: root.model.showLogLabel
                    onClicked: root.model.openTodaysLog()
                }
            }
        }
    }
}
