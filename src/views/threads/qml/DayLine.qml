import QtQuick
import QtQuick.Controls.Basic
import Vesk.Design
import Vesk.Views

// The workday as a line from 06:00 to midnight and the four rows that set it: start,
// workdays, stop and night. Every decision and text comes from its model (DayLineModel);
// every change is written to the preferences at once.
Column {
    id: root
    property var model
    spacing: 18

    // The line; it follows the stored times without motion of its own.
    Item {
        id: lineArea
        objectName: "dayLineArea"
        width: root.width
        height: 52
        readonly property var g: {
            root.model.startHours; root.model.stopHours;
            return root.model.line(width);
        }
        Rectangle {
            x: lineArea.g.trackX; y: 38; width: lineArea.g.trackWidth; height: 4; radius: 2
            color: Design.line
        }
        Rectangle {
            x: lineArea.g.eveningX; y: 38; width: lineArea.g.eveningWidth; height: 4; radius: 2
            color: Design.line
            visible: width > 0
        }
        // The day ramp's eight colours in the current appearance.
        readonly property var dayColours: { Design.dark; return Design.threadGradientStops(); }
        Rectangle {
            objectName: "workingDay"
            x: lineArea.g.dayX; y: 38; width: lineArea.g.dayWidth; height: 4; radius: 2
            // Eight evenly spaced stops, made once; only their colours follow the appearance.
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0 / 7; color: lineArea.dayColours[0] }
                GradientStop { position: 1 / 7; color: lineArea.dayColours[1] }
                GradientStop { position: 2 / 7; color: lineArea.dayColours[2] }
                GradientStop { position: 3 / 7; color: lineArea.dayColours[3] }
                GradientStop { position: 4 / 7; color: lineArea.dayColours[4] }
                GradientStop { position: 5 / 7; color: lineArea.dayColours[5] }
                GradientStop { position: 6 / 7; color: lineArea.dayColours[6] }
                GradientStop { position: 7 / 7; color: lineArea.dayColours[7] }
            }
        }
        Repeater {
            model: [["sunrise", lineArea.g.sunrise], ["sun", lineArea.g.sun], ["sunset", lineArea.g.sunset],
                ["moon", lineArea.g.moon]]
            delegate: IconImage {
                required property var modelData
                objectName: "lineIcon-" + modelData[0]
                name: modelData[0]
                size: 20
                tint: Design.textPrimary
                x: modelData[1] - 10
                y: 12
            }
        }
    }

    component DayRow: Item {
        id: row
        property int index
        readonly property var texts: root.model.rows[index]
        default property alias controls: controlHolder.data
        width: root.width
        implicitHeight: 12 + Math.max(26, body.implicitHeight, picker.visible ? picker.height : 0) + 12
        height: implicitHeight

        IconImage {
            x: (22 - 18) / 2
            y: 12 + 1
            name: row.texts.icon
            size: 18
            tint: Design.textPrimary
        }
        Column {
            id: body
            x: 34
            y: 12
            width: row.width - x - (picker.visible ? 12 + picker.width : 0)
            spacing: 8
            Column {
                width: parent.width
                spacing: 1
                PlainText {
                    width: parent.width
                    text: row.texts.title
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Design.textPrimary
                }
                PlainText {
                    width: parent.width
                    visible: text.length > 0
                    text: row.texts.caption
                    font.pixelSize: 13
                    color: Design.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            Column {
                id: controlHolder
                width: parent.width
                spacing: 8
                visible: children.length > 0
            }
        }
        ComboBox {
            id: picker
            objectName: "picker-" + row.texts.picker
            visible: row.texts.picker.length > 0
            x: row.width - width
            y: 12
            width: 96
            height: 28
            model: root.model.times
            currentIndex: row.texts.picker === "stop" ? root.model.stopIndex : root.model.startIndex
            // The stored time, also one that is not on the menu (edited in state.json).
            displayText: row.texts.picker === "stop" ? root.model.stopTime : root.model.startTime
            font.family: Design.textFamily
            font.pixelSize: 13
            leftPadding: 10
            rightPadding: 26
            Accessible.name: row.texts.title
            // Heard as a spin button: its time, and each time Up, Down or the list moves to.
            readonly property bool readsAsSpinButton: true
            // As a spin button's, Up goes to the later time and Down to the earlier one;
            // the open list keeps its own keys.
            Keys.onUpPressed: (event) => { event.accepted = !picker.popup.visible; if (event.accepted) picker.incrementCurrentIndex(); }
            Keys.onDownPressed: (event) => { event.accepted = !picker.popup.visible; if (event.accepted) picker.decrementCurrentIndex(); }
            contentItem: PlainText {
                text: picker.displayText
                font: picker.font
                color: Design.textPrimary
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }
            indicator: IconImage {
                x: picker.width - width - 9
                y: (picker.height - height) / 2
                name: "down"
                size: 11
                tint: Design.textSecondary
            }
            background: Rectangle {
                radius: 6
                color: Design.surfaceInset
                border.width: 1
                border.color: picker.visualFocus ? Design.accent : Design.line
            }
            FocusRing { cornerRadius: 6 }
            delegate: ItemDelegate {
                id: timeOption
                required property var modelData
                required property int index
                width: picker.width
                height: 26
                highlighted: picker.highlightedIndex === index
                contentItem: PlainText {
                    text: timeOption.modelData
                    font: picker.font
                    color: Design.textPrimary
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: timeOption.highlighted ? Design.accentSoft : "transparent"
                }
            }
            popup.background: Rectangle {
                radius: 6
                color: Design.surfaceRaised
                border.width: 1
                border.color: Design.edge
            }
            onActivated: (i) => {
                if (row.texts.picker === "stop")
                    root.model.pickStop(i);
                else
                    root.model.pickStart(i);
            }
        }
    }

    component Divider: Rectangle {
        x: 34
        width: root.width - 34
        height: 1
        color: Design.line
    }

    component SwitchRow: Row {
        id: switchRow
        property string label
        property bool on
        signal flipped()
        spacing: 8
        TolmSwitch {
            objectName: "switch-" + switchRow.label
            anchors.verticalCenter: parent.verticalCenter
            small: true
            checked: switchRow.on
            text: switchRow.label
            onToggled: switchRow.flipped()
        }
        PlainText {
            anchors.verticalCenter: parent.verticalCenter
            text: switchRow.label
            font.pixelSize: 13
            color: Design.textPrimary
            Accessible.ignored: true
        }
    }

    Column {
        width: root.width
        DayRow {
            index: 0
            SwitchRow {
                label: root.model.morningLabel
                on: root.model.morningCard
                onFlipped: root.model.morningCard = !root.model.morningCard
            }
        }
        Divider {}
        DayRow {
            index: 1
            Row {
                objectName: "dayButtons"
                spacing: 6
                Repeater {
                    model: root.model.days
                    delegate: PressStyle {
                        id: dayButton
                        required property var modelData
                        objectName: "day-" + modelData.number
                        pressScale: 0.92
                        width: 30
                        height: 30
                        // A workday on or off: a check box.
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: modelData.name
                        Accessible.selectable: true
                        Accessible.selected: modelData.on
                        Accessible.checkable: true
                        Accessible.checked: modelData.on
                        Accessible.onPressAction: root.model.toggleDay(modelData.on, modelData.number)
                        onClicked: root.model.toggleDay(modelData.on, modelData.number)
                        Rectangle {
                            anchors.fill: parent
                            radius: 15
                            color: dayButton.modelData.on ? Design.accentSoft : Design.surface
                            border.width: 1
                            border.color: dayButton.modelData.on ? "transparent" : Design.line
                            PlainText {
                                anchors.centerIn: parent
                                text: dayButton.modelData.short
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: dayButton.modelData.on ? Design.accent : Design.textSecondary
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
            SwitchRow {
                label: root.model.welcomeBackLabel
                on: root.model.welcomeBackCard
                onFlipped: root.model.welcomeBackCard = !root.model.welcomeBackCard
            }
            SwitchRow {
                label: root.model.whichThreadLabel
                on: root.model.whichThreadCard
                onFlipped: root.model.whichThreadCard = !root.model.whichThreadCard
            }
        }
        Divider {}
        DayRow { index: 2 }
        Divider {}
        DayRow { index: 3 }
    }
}
