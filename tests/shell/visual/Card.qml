import QtQuick
import Vesk.Design

// A sample card as the card panel hosts it: a lifted bezel with room for its shadow.
Item {
    id: card
    property string title: "Before you go"
    implicitWidth: bezel.width + 48
    implicitHeight: bezel.height + 48

    Bezel {
        id: bezel
        objectName: "cardBezel"
        x: 24
        y: 16
        lifted: true
        Item {
            width: 420
            height: 150
            Column {
                x: 18
                y: 16
                spacing: 8
                Row {
                    spacing: 10
                    ThreadMark { size: 28 }
                    PlainText {
                        objectName: "cardTitle"
                        text: card.title
                        font.family: Design.displayFamily
                        font.pixelSize: Design.sizeSection
                        font.weight: Font.DemiBold
                        font.letterSpacing: Design.tracking(Design.sizeSection)
                    }
                }
                HintLine { width: 380; text: "Three threads today. The last place of each is one click away." }
                Row {
                    spacing: 8
                    TolmButton { kind: "primary"; text: "Pick up"; keycap: "↵" }
                    TolmButton { kind: "quiet"; text: "Not now" }
                }
            }
        }
    }
}
