import QtQuick
import Vesk.Design

// A sentence of plain-text runs, some semibold, that wraps between words. Each run is
// its own plain text, so a typed address is never read as markup. Assistive tools read
// the sentence as one text, not word by word.
Flow {
    id: root
    property var runs: []
    property int pixelSize: 13
    property color color: Design.textSecondary
    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: root.runs.map(run => run.text).join("")
    Repeater {
        model: root.runs
        PlainText {
            required property var modelData
            text: modelData.text
            font.pixelSize: root.pixelSize
            font.weight: modelData.bold ? Font.DemiBold : Font.Normal
            color: root.color
            Accessible.ignored: true
        }
    }
}
