import QtQuick
import Vesk.Design
import Vesk.Views

// The top of the thread page: the thread to pick up first, big, with its tabs, its
// note for next time and, without recent tabs, the button back to its last place; or
// where the last tabs will show. Wide: the button beside the head; narrow: under it.
BezelPanel {
    id: root
    // The page's HomeTabView.
    property var model
    lifted: true
    topInset: 24
    leadingInset: 24
    bottomInset: 24
    trailingInset: 22

    Item {
        id: body
        width: parent.width
        implicitHeight: hero.active ? hero.height : empty.implicitHeight
        height: implicitHeight

        PlainText {
            id: empty
            objectName: "noPickUp"
            visible: !hero.active
            width: body.width
            horizontalAlignment: Text.AlignLeft
            text: root.model ? root.model.texts.noPickUp : ""
            font.pixelSize: 15
            color: Design.textSecondary
            wrapMode: Text.Wrap
        }

        Loader {
            id: hero
            objectName: "pickUpHero"
            active: !!root.model && root.model.hero !== null && root.model.heroTabs !== null
            width: body.width
            height: item ? item.implicitHeight : 0
            sourceComponent: Item {
                id: layout
                readonly property bool narrow: root.model.narrow
                readonly property bool hasButton: root.model.pickUpLabel.length > 0
                width: body.width
                implicitHeight: narrow
                    ? tabs.height + (hasButton ? 14 + button.height : 0)
                    : Math.max(tabs.height, hasButton ? button.height : 0)

                ThreadTabs {
                    id: tabs
                    objectName: "heroTabs"
                    width: layout.narrow || !layout.hasButton ? layout.width : layout.width - button.width - 20
                    height: implicitHeight
                    model: root.model.heroTabs
                    Column {
                        width: tabs.width
                        spacing: 12
                        ThreadHero {
                            objectName: "heroHead"
                            // Where the keyboard follows the hero's thread (reopened by key).
                            readonly property string keyboardKey: "hero:" + root.model.heroID
                            width: parent.width
                            model: root.model.hero
                        }
                        Loader {
                            x: 36
                            width: parent.width - 36
                            active: root.model.heroNote !== null
                            visible: active
                            sourceComponent: NoteLine {
                                width: parent ? parent.width : 0
                                model: root.model.heroNote
                            }
                        }
                    }
                }
                TolmButton {
                    id: button
                    objectName: "pickUpButton"
                    visible: layout.hasButton
                    x: layout.narrow ? 36 : layout.width - width
                    y: layout.narrow ? tabs.height + 14 : 0
                    kind: "plain"
                    icon: "pickup"
                    text: root.model.pickUpLabel
                    onClicked: root.model.pickUpHero()
                }
            }
        }
    }
}
