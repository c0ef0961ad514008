import QtQuick
import Vesk.Design
import "qrc:/vesk/views/setup"

// Step 4: which apps are noted, in the app picker with five columns.
Column {
    id: root
    property var model
    width: parent ? parent.width : 0
    spacing: 16

    Reveal {
        index: 0
        width: root.width
        Column {
            width: root.width
            spacing: 6
            PageTitle { width: root.width; text: root.model.texts.appsTitle }
            PlainText {
                width: root.width
                text: root.model.texts.appsBody
                font.pixelSize: 13
                color: Design.textSecondary
                wrapMode: Text.Wrap
            }
        }
    }
    AppPicker {
        objectName: "appPicker"
        visible: root.model.picker !== null
        width: root.width
        picker: root.model.picker
    }
}
