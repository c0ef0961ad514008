import QtQuick
import Vesk.Design
import Vesk.Views

// A segmented control: the options share a track, and the chosen one sits on a raised
// plate that slides when the choice changes (quick spring; none under reduce motion).
// Everything it decides lives in its model (SlidingChoiceModel).
Item {
    id: root
    property var model
    readonly property int count: model.options.length
    readonly property real optionWidth: count > 0 ? (width - 6) / count : 0
    implicitWidth: 330
    implicitHeight: 3 + optionRow.implicitHeight + 3
    Accessible.role: Accessible.Grouping
    Accessible.name: model.label

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Design.track
        border.width: 1
        border.color: Design.edge
    }

    // The one plate: it stands at a (fractional) option slot, so a change inside the
    // spring moves it from the old option to the new one.
    Item {
        id: plate
        objectName: "slidingPlate"
        property real slot: 0
        visible: false
        x: 3 + slot * root.optionWidth
        y: 3
        width: root.optionWidth
        height: root.height - 6
        NumberAnimation {
            id: slide
            target: plate
            property: "slot"
            duration: Design.quickSpringMs
            easing: Design.quickSpring
        }
        SoftShadow {
            anchors.fill: parent
            radius: 6
            contactOnly: true
        }
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: Design.accentSoft
            border.width: 1
            border.color: Design.edge
        }

        function place(fromChange) {
            const i = root.model.chosenIndex;
            if (i < 0) {
                slide.stop();
                visible = false;
                return;
            }
            if (fromChange && visible && root.model.animated && !Design.reduceMotion) {
                slide.to = i;
                slide.restart();
            } else {
                slide.stop();
                slot = i;
            }
            visible = true;
        }
    }
    Connections {
        target: root.model
        function onChanged() { plate.place(true); }
    }
    Component.onCompleted: plate.place(false)

    Row {
        id: optionRow
        x: 3
        y: 3
        Repeater {
            model: root.model.options
            delegate: PressStyle {
                id: option
                required property var modelData
                required property int index
                readonly property bool chosen: index === root.model.chosenIndex
                objectName: "option-" + modelData.id
                pressScale: 0.985
                width: root.optionWidth
                implicitHeight: 8 + Math.max(glyph.height, word.implicitHeight) + 8
                height: implicitHeight
                // One option of the set: a radio button, checked while chosen.
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.word
                Accessible.selectable: true
                Accessible.selected: chosen
                Accessible.checkable: true
                Accessible.checked: chosen
                Accessible.onPressAction: root.model.select(modelData.id)
                onClicked: root.model.select(modelData.id)

                Item {
                    anchors.fill: parent
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        IconImage {
                            id: glyph
                            anchors.verticalCenter: parent.verticalCenter
                            name: option.modelData.glyph
                            size: 15
                            tint: option.chosen ? Design.accent : Design.textSecondary
                        }
                        PlainText {
                            id: word
                            anchors.verticalCenter: parent.verticalCenter
                            text: option.modelData.word
                            font.pixelSize: 13
                            font.weight: option.chosen ? Font.DemiBold : Font.Medium
                            color: option.chosen ? Design.accent : Design.textSecondary
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }
}
