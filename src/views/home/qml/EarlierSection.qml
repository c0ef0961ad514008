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
            // The resting rows open and close with the fold's motion: they grow in and
            // fade in under it, and fade out and fold away before they go.
            Item {
                id: restingBlock
                objectName: "earlierRestingBlock"
                readonly property var fold: root.model.fold
                // 0 folded, 1 open.
                property real shown: 0
                width: parent.width
                height: Math.ceil(resting.implicitHeight * shown)
                opacity: shown
                visible: shown > 0
                // Rows folding away are no longer on the Tab path: a Tab right after the
                // fold closed does not land in a row about to go.
                enabled: fold.open
                clip: shown < 1
                onShownChanged: if (shown === 0) root.model.restingFolded()
                Component.onCompleted: shown = fold.open ? 1 : 0
                Connections {
                    target: restingBlock.fold
                    // Open and motion are read together, as the fold has set them.
                    function onChanged() {
                        const target = restingBlock.fold.open ? 1 : 0;
                        if (motion.running ? motion.to === target : restingBlock.shown === target)
                            return;
                        motion.stop();
                        if (restingBlock.fold.animation === "none") {
                            restingBlock.shown = target;
                            return;
                        }
                        const quick = restingBlock.fold.animation === "quick";
                        motion.duration = quick ? Design.quickSpringMs : Design.smoothSpringMs;
                        motion.easing = quick ? Design.quickSpring : Design.smoothSpring;
                        motion.to = target;
                        motion.start();
                    }
                }
                NumberAnimation {
                    id: motion
                    target: restingBlock
                    property: "shown"
                }
                ThreadRowList {
                    id: resting
                    objectName: "earlierResting"
                    width: parent.width
                    model: root.model.restingRows
                }
            }
        }
    }
}
