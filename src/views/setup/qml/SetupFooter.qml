import QtQuick
import Vesk.Design
import Vesk.Views

// The footer row: Back on the leading side, and on the trailing side the waiting line,
// the two answers of the skip question or the primary button, as the model decides.
Item {
    id: root
    objectName: "setupFooter"
    property var model
    readonly property var f: model.footer
    readonly property bool primaryHasKeyboard: primary.activeFocus
    readonly property bool returnActs: f.returnKey && ((f.trailing === "primary" && f.enabled) || f.trailing === "skip")
    implicitHeight: 12 + Math.max(back.height, trailing.height) + 12
    height: implicitHeight

    // The user pressed the button that goes on (or Return did): the page that comes
    // takes the keyboard where the model says.
    property bool wentOn: false
    // Return went on from a control of the page (a field), not from the footer's button.
    property bool wentOnByReturn: false
    // Gives the keyboard to the first of `places` (the model's keyboardPlaces) that
    // shows: the button that goes on, the skip question's "Describe my work", the first
    // control of `page`, or Back.
    function takeKeyboard(places, page) {
        for (const place of places) {
            const target = place === "primary" ? primary
                : place === "describe" ? describe
                : place === "back" ? back
                : place === "page" ? root.firstStopIn(page) : null;
            if (target && target.visible && target.enabled) {
                target.forceActiveFocus(Qt.TabFocusReason);
                return;
            }
        }
    }
    function holds(outer, item) {
        for (let up = item; up; up = up.parent) {
            if (up === outer)
                return true;
        }
        return false;
    }
    function firstStopIn(page) {
        if (!page)
            return null;
        const next = page.nextItemInFocusChain(true);
        return next && root.holds(page, next) ? next : null;
    }

    TolmButton {
        id: back
        objectName: "backButton"
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        visible: root.f.back
        kind: "quiet"
        icon: "back"
        text: ""
        Accessible.name: root.model.texts.back
        onClicked: root.model.goBack()
        PlainToolTip { text: root.model.texts.back; shown: back.hover }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        PlainText {
            objectName: "waitingLine"
            visible: root.f.trailing === "waiting"
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 8
            text: root.model.texts.waiting
            font.pixelSize: 13
            color: Design.textSecondary
        }
        TolmButton {
            objectName: "learnButton"
            visible: root.f.trailing === "skip"
            kind: "quiet"
            text: root.model.texts.learnAsIGo
            onClicked: root.model.learnAsIGo()
        }
        TolmButton {
            id: describe
            objectName: "describeButton"
            visible: root.f.trailing === "skip"
            kind: "primary"
            text: root.model.texts.describeMyWork
            onClicked: {
                root.wentOn = describe.activeFocus;
                root.model.describeMyWork();
            }
        }
        TolmButton {
            id: primary
            objectName: "primaryButton"
            visible: root.f.trailing === "primary"
            kind: root.f.kind
            icon: root.f.icon
            text: root.f.title
            enabled: root.f.enabled
            onClicked: {
                root.wentOn = primary.activeFocus;
                root.model.primaryAction();
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.returnActs
        onActivated: {
            root.wentOn = true;
            root.wentOnByReturn = true;
            if (root.f.trailing === "skip")
                root.model.describeMyWork();
            else
                root.model.primaryAction();
        }
    }
}
