import QtQuick
import Vesk.Design

// Every component of the design system on one sheet. Items with an objectName are
// measured and cut out by the visual test.
Rectangle {
    id: sheet
    width: 980
    height: 1180
    color: Design.windowBackground

    Column {
        x: 24
        y: 24
        spacing: 18

        Row {
            spacing: 24
            Eyebrow { objectName: "eyebrow"; text: "THIS WEEK" }
            StyledText { objectName: "styledMeta"; size: Design.sizeMeta; text: "Meta 11" }
            StyledText { objectName: "styledSmall"; size: Design.sizeSmall; text: "Small 13 · 0123456789" }
            StyledText { objectName: "styledBody"; size: Design.sizeBody; text: "Body 15" }
            PlainText { objectName: "plainText"; text: "<b>not bold</b> & plain" }
        }
        Row {
            spacing: 24
            PlainText {
                objectName: "displayHero"
                text: "Where you pick up"
                font.family: Design.displayFamily
                font.pixelSize: Design.sizeHero
                font.weight: Font.DemiBold
                font.letterSpacing: Design.tracking(Design.sizeHero)
            }
            HintLine { objectName: "hintLine"; width: 300; text: "Vesk notes names and addresses only, never what is inside." }
        }
        Row {
            spacing: 24
            ThreadMark { objectName: "threadMark"; size: 40 }
            ThreadMark { objectName: "threadMarkSmall"; size: 10 }
            ThreadMark { objectName: "threadMarkFourteen"; size: 14 }
            ThreadMark { objectName: "threadMarkTinted"; size: 40; color: Design.accent }
            AppBadge { objectName: "appBadgeApp"; bundleID: "org.example.app"; size: 32 }
            AppBadge { objectName: "appBadgeGeneric"; bundleID: "com.nobody.has.this"; size: 32 }
            AppBadge { objectName: "appBadgeMark"; bundleID: ""; size: 32 }
            KeyCaps { objectName: "keyCaps"; keys: ["Ctrl", "Alt", "Space"] }
            KeyCaps { objectName: "keyCapsArrows"; keys: ["Super", "Shift", "\u21B5", "\u2190", "\u2193"] }
            KeyCaps { objectName: "keyCapsOne"; keys: ["K"] }
            KeyCaps { objectName: "keyCapsNone"; keys: [] }
        }
        Grid {
            objectName: "icons"
            columns: 22
            spacing: 10
            Repeater {
                model: ["accessibility", "account", "add", "arrowDown", "back", "check", "close", "coffee", "done",
                    "down", "export", "fine", "folder", "github", "heavy", "history", "home", "info", "keyboard",
                    "mac", "mail", "mic", "moon", "next", "note", "notes", "open", "pause", "pickup", "privacy",
                    "reflect", "rename", "right", "server", "settings", "share", "skipped", "sorting", "sun",
                    "sunrise", "sunset", "swap", "trash", "warning"]
                IconImage { objectName: "icon-" + modelData; name: modelData; size: 20; tint: Design.textPrimary }
            }
        }
        Flow {
            width: 930
            spacing: 12
            TolmButton { objectName: "buttonPrimary"; kind: "primary"; text: "Pick up"; keycap: "↵" }
            TolmButton { objectName: "buttonPrimaryHover"; kind: "primary"; text: "Hovered"; hover: true }
            TolmButton { objectName: "buttonPlain"; kind: "plain"; text: "Not now" }
            TolmButton { objectName: "buttonPlainHover"; kind: "plain"; text: "Hovered"; hover: true }
            TolmButton { objectName: "buttonPlainSelected"; kind: "plain"; selected: true; text: "Selected" }
            TolmButton { objectName: "buttonQuiet"; kind: "quiet"; text: "Quiet" }
            TolmButton { objectName: "buttonQuietSelected"; kind: "quiet"; selected: true; text: "Quiet selected" }
            TolmButton { objectName: "buttonSmallKey"; kind: "plain"; small: true; text: "Small"; keycap: "esc" }
            TolmButton { objectName: "buttonIcon"; kind: "plain"; text: "Open"; icon: "open" }
            TolmButton { objectName: "buttonDisabled"; kind: "primary"; enabled: false; text: "Disabled" }
            TolmButton { objectName: "buttonFocused"; kind: "plain"; text: "Focused"; focus: true }
        }
        Row {
            spacing: 18
            TolmSwitch { objectName: "switchOff" }
            TolmSwitch { objectName: "switchOn"; checked: true }
            TolmSwitch { objectName: "switchDayOn"; checked: true; day: true }
            TolmSwitch { objectName: "switchSmall"; small: true }
            TolmSwitch { objectName: "switchSmallOn"; small: true; checked: true }
            PressStyle {
                objectName: "pressStyle"
                Rectangle { implicitWidth: 90; implicitHeight: 24; radius: 8; color: Design.surfaceInset
                    PlainText { anchors.centerIn: parent; text: "Press me" } }
            }
            RowHover {
                objectName: "rowHover"
                hovering: true
                Item { implicitWidth: 120; implicitHeight: 24
                    PlainText { anchors.verticalCenter: parent.verticalCenter; x: 8; text: "Hovered row" } }
            }
            Reveal {
                objectName: "reveal"
                index: 3
                shown: true
                Item { implicitWidth: 100; implicitHeight: 24
                    PlainText { anchors.verticalCenter: parent.verticalCenter; text: "Revealed" } }
            }
        }
        Row {
            spacing: 18
            FieldFrame {
                objectName: "fieldResting"
                focused: false
                width: 200
                TextInput { width: 180; text: "A quiet field"; font.family: Design.textFamily; font.pixelSize: 13; color: Design.textPrimary }
            }
            FieldFrame {
                objectName: "fieldFocused"
                focused: true
                width: 200
                TextInput { width: 180; text: "A focused field"; font.family: Design.textFamily; font.pixelSize: 13; color: Design.textPrimary }
            }
        }
        Row {
            spacing: 60
            Item {
                width: 140
                height: 90
                Bezel {
                    objectName: "bezelResting"
                    Rectangle { width: 100; height: 40; color: Design.surface
                        PlainText { anchors.centerIn: parent; text: "Resting" } }
                }
            }
            Item {
                width: 140
                height: 90
                Bezel {
                    objectName: "bezelLifted"
                    lifted: true
                    Rectangle { width: 100; height: 40; color: Design.accentSoft
                        PlainText { anchors.centerIn: parent; text: "Lifted" } }
                }
            }
            BezelPanel {
                objectName: "bezelPanel"
                width: 360
                topInset: 14
                leadingInset: 16
                bottomInset: 14
                trailingInset: 16
                Column {
                    width: 200
                    height: childrenRect.height
                    spacing: 4
                    Eyebrow { text: "PANEL" }
                    StyledText { size: Design.sizeBody; text: "Content at the leading edge" }
                }
            }
        }
    }
}
