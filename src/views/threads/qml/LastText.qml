import QtQuick

// The last text that was not empty: a part fading out keeps saying what it said.
QtObject {
    property string text
    property string kept
    onTextChanged: if (text.length > 0) kept = text
    Component.onCompleted: if (text.length > 0) kept = text
}
