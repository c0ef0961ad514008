import QtQuick
import Vesk.Design

// The rows of one settings block in a flat bezel panel (6 above and below, 8 at the
// sides), a divider line between two rows.
BezelPanel {
    id: root
    default property alias rows: stack.data
    topInset: 6
    bottomInset: 6
    leadingInset: 8
    trailingInset: 8
    height: implicitHeight

    Column {
        id: stack
        width: parent ? parent.width : 0
    }
}
