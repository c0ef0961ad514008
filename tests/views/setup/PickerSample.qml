import QtQuick
import Vesk.Design
import "qrc:/vesk/views/setup"

// The app picker on a window background, 24 around it.
Rectangle {
    id: root
    property var picker
    property real pickerWidth: 560
    width: pickerWidth + 48
    height: picker_.height + 48
    color: Design.windowBackground

    AppPicker {
        id: picker_
        x: 24
        y: 24
        width: root.pickerWidth
        picker: root.picker
    }
}
