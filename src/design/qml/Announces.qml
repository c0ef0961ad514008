import QtQuick
import Vesk.Design

// Says its text to a running screen reader each time the text changes to a line (the
// shown line it stands beside: a refusal, an error, a banner). Draws nothing.
Item {
    property string text
    width: 0
    height: 0
    onTextChanged: {
        if (text.length > 0)
            Design.announce(text);
    }
    Component.onCompleted: {
        if (text.length > 0)
            Design.announce(text);
    }
}
