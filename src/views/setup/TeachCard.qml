import QtQuick
import Vesk.Design

// The card of the teach overlay: what to do in the current stage and its buttons.
// Everything it shows and does comes from the model.
Item {
    id: root
    property var model
    readonly property string stage: model ? model.stage : "pointing"
    readonly property real lineGap: 4
    width: 380
    height: bezel.height

    // Black at 0.18, blurred 24, dropped 10.
    BorderImage {
        readonly property int margin: Design.shadowMargin(24)
        readonly property int edge: Design.shadowEdge(12, 24)
        x: -margin
        y: -margin + 10
        width: bezel.width + 2 * margin
        height: bezel.height + 2 * margin
        border.left: edge
        border.right: edge
        border.top: edge
        border.bottom: edge
        source: Design.shadowSource(12, 24, Qt.rgba(0, 0, 0, 0.18))
        cache: true
    }
    // The card takes every click and hover over itself, its text and padding included:
    // over another application's window nothing under the card may be picked.
    MouseArea {
        objectName: "teachCardBody"
        anchors.fill: bezel
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }
    Bezel {
        id: bezel
        objectName: "teachCard"
        lifted: false
        Item {
            width: 372
            height: column.height + 28
            Column {
                id: column
                x: 14
                y: 14
                width: 344
                spacing: 10

                // pointing
                PlainText {
                    objectName: "teachPointingTitle"
                    visible: root.stage === "pointing"
                    width: parent.width
                    text: root.model ? root.model.pointingTitle : ""
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(font.pixelSize * 1.2) + root.lineGap
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Design.textPrimary
                }
                PlainText {
                    visible: root.stage === "pointing"
                    width: parent.width
                    text: root.model ? root.model.pointingDetail : ""
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(font.pixelSize * 1.2) + root.lineGap
                    font.pixelSize: 13
                    color: Design.textSecondary
                }
                Item {
                    visible: root.stage === "pointing"
                    width: parent.width
                    height: pointingCancel.height
                    TolmButton {
                        id: pointingCancel
                        objectName: "teachCancelSmall"
                        anchors.right: parent.right
                        kind: "quiet"
                        small: true
                        text: "Cancel"
                        onClicked: root.model.cancel()
                    }
                }

                // found
                PlainText {
                    visible: root.stage === "found"
                    width: parent.width
                    text: root.model ? root.model.foundLead : ""
                    font.pixelSize: 13
                    color: Design.textSecondary
                }
                PlainText {
                    objectName: "teachFoundName"
                    visible: root.stage === "found"
                    width: parent.width
                    text: root.model ? root.model.foundName : ""
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(font.pixelSize * 1.2) + root.lineGap
                    font.family: Design.displayFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    font.letterSpacing: Design.tracking(Design.sizeSection)
                    color: Design.textPrimary
                }
                PlainText {
                    objectName: "teachFoundNote"
                    visible: root.stage === "found"
                    width: parent.width
                    text: root.model ? root.model.foundNote : ""
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(font.pixelSize * 1.2) + root.lineGap
                    font.pixelSize: 13
                    color: Design.textSecondary
                }

                // cannot
                PlainText {
                    objectName: "teachCannotTitle"
                    visible: root.stage === "cannot"
                    width: parent.width
                    text: root.model ? root.model.cannotTitle : ""
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(font.pixelSize * 1.2) + root.lineGap
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Design.textPrimary
                }

                // The buttons of found and cannot.
                Item {
                    visible: root.stage !== "pointing"
                    width: parent.width
                    height: Math.max(useThis.height, tryAgain.height, cancel.height)
                    Row {
                        spacing: 8
                        TolmButton {
                            id: useThis
                            objectName: "teachUseThis"
                            visible: root.stage === "found"
                            kind: "primary"
                            text: "Use this"
                            onClicked: root.model.useThis()
                        }
                        TolmButton {
                            id: tryAgain
                            objectName: "teachTryAgain"
                            kind: "plain"
                            text: "Try again"
                            onClicked: root.model.retry()
                        }
                    }
                    TolmButton {
                        id: cancel
                        objectName: "teachCancel"
                        anchors.right: parent.right
                        kind: "quiet"
                        text: "Cancel"
                        onClicked: root.model.cancel()
                    }
                }
            }
        }
    }
}
