import QtQuick
import Vesk.Design

// A text button in the accent colour, 13 pt medium, kept at its own size.
PlainText {
    id: root
    signal clicked()
    font.pixelSize: 13
    font.weight: Font.Medium
    color: Design.accent
    Accessible.role: Accessible.Button
    Accessible.onPressAction: {
        Design.keepKeyboardNear(root);
        root.clicked();
    }
    activeFocusOnTab: true
    Accessible.focusable: true
    Keys.onPressed: (event) => {
        if (root.activeFocus && Design.pressesFocused(event.key, event.modifiers) && !event.isAutoRepeat) {
            event.accepted = true;
            Design.keepKeyboardNear(root);
            root.clicked();
        }
    }
    Keys.onShortcutOverride: (event) => { event.accepted = root.activeFocus && Design.pressesFocused(event.key, event.modifiers); }
    onVisibleChanged: {
        if (!visible && activeFocus)
            Design.passFocusOn(root);
    }
    FocusRing { cornerRadius: 5 }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
