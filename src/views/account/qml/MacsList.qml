import QtQuick
import Vesk.Design
import Vesk.Views

// The account's computers, this one marked, each other one with its own "Sign out";
// then "Sign out of all computers" with its confirmation.
Column {
    id: root
    property var model
    spacing: 0

    Repeater {
        model: root.model.macs
        Column {
            id: row
            required property var modelData
            width: root.width
            Rectangle {
                visible: row.modelData.separator
                x: 64
                width: root.width - 64
                height: 1
                color: Design.line
            }
            Item {
                width: root.width
                implicitHeight: line.implicitHeight + 24
                height: implicitHeight
                Row {
                    id: line
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 14
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 8
                        color: Design.rimInner
                        border.width: 1
                        border.color: Design.edge
                        anchors.verticalCenter: parent.verticalCenter
                        IconImage { anchors.centerIn: parent; name: "mac"; size: 20; tint: Design.textPrimary }
                    }
                    Column {
                        id: texts
                        anchors.verticalCenter: parent.verticalCenter
                        width: line.width - 54 - (signOut.visible ? signOut.width + 14 : 0)
                        spacing: 2
                        Row {
                            spacing: 8
                            PlainText {
                                id: macName
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, texts.width - (badge.visible ? badge.width + 8 : 0))
                                text: row.modelData.name
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: Design.textPrimary
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            Rectangle {
                                id: badge
                                visible: row.modelData.thisMac
                                anchors.verticalCenter: parent.verticalCenter
                                width: badgeText.implicitWidth + 12
                                height: badgeText.implicitHeight + 2
                                radius: height / 2
                                color: "transparent"
                                border.width: 1
                                border.color: Design.line
                                PlainText {
                                    id: badgeText
                                    anchors.centerIn: parent
                                    text: root.model.texts.thisMacBadge
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: Design.textSecondary
                                }
                            }
                        }
                        PlainText {
                            text: row.modelData.lastSeen
                            font.pixelSize: 13
                            color: Design.textSecondary
                            HoverHandler { id: seenHover }
                            PlainToolTip { text: row.modelData.signedInSince; shown: seenHover.hovered }
                        }
                    }
                    TolmButton {
                        id: signOut
                        visible: !row.modelData.thisMac
                        anchors.verticalCenter: parent.verticalCenter
                        kind: "quiet"
                        small: true
                        text: root.model.texts.signOut
                        onClicked: root.model.signOutOtherMac(row.modelData.macID)
                        PlainToolTip { text: root.model.texts.otherMacTip; shown: signOut.hover }
                    }
                }
            }
        }
    }
    Rectangle { width: root.width; height: 1; color: Design.line }
    Item {
        width: root.width
        implicitHeight: bottom.implicitHeight + 24
        height: implicitHeight
        Column {
            id: bottom
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            // The confirmation's question shows with its buttons.
            readonly property bool keyboardShowsWhole: true
            TolmButton {
                readonly property string keyboardKey: "allMacs"
                visible: root.model.confirm !== "allMacs"
                kind: "plain"
                small: true
                text: root.model.texts.allMacs
                onClicked: root.model.askSignOutEverywhere()
            }
            PlainText {
                visible: root.model.confirm === "allMacs"
                width: parent.width
                wrapMode: Text.Wrap
                text: root.model.texts.allMacsQuestion
                font.pixelSize: 13
                color: Design.textPrimary
            }
            ConfirmRow {
                keyboardKey: "allMacsConfirm"
                keyPrefix: "allMacs"
                visible: root.model.confirm === "allMacs"
                title: root.model.texts.allMacs
                cancelText: root.model.texts.cancel
                onCancelled: root.model.cancelConfirm()
                onConfirmed: root.model.confirmRow()
            }
        }
    }
}
