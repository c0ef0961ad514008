import QtQuick
import Vesk.Design
import Vesk.Views

// "Earlier": the open threads not touched today in a flat panel, those still in play
// first, then the resting ones behind their fold.
HomeSection {
    id: root
    // An EarlierSection.
    property var model
    title: root.model.title
    small: root.model.caption

    BezelPanel {
        width: root.width
        topInset: 4
        leadingInset: 8
        bottomInset: 6
        trailingInset: 8
        Column {
            width: parent.width
            ThreadRowList {
                objectName: "earlierActive"
                width: parent.width
                model: root.model.activeRows
            }
            Item {
                objectName: "earlierRule"
                visible: root.model.showsRule
                width: parent.width
                height: visible ? 5 : 0
                Rectangle {
                    x: 10
                    y: 4
                    width: parent.width - 20
                    height: 1
                    color: Design.line
                }
            }
            RestingFold {
                objectName: "earlierFold"
                visible: root.model.showsFold
                width: parent.width
                height: visible ? implicitHeight : 0
                model: root.model.fold
            }
            ThreadRowList {
                objectName: "earlierResting"
                width: parent.width
                model: root.model.restingRows
            }
        }
    }
}
