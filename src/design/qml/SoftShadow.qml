import QtQuick
import Vesk.Design

// The two-layer shadow of a raised rounded shape; place it behind the shape with
// the same geometry. With contactOnly only the tight shadow shows.
Item {
    id: root
    property real radius: 8
    property bool contactOnly: false

    component Layer: BorderImage {
        property real blur
        property real drop
        property color tint
        readonly property int margin: Design.shadowMargin(blur)
        readonly property int edge: Design.shadowEdge(root.radius, blur)
        x: -margin
        y: -margin + drop
        width: root.width + 2 * margin
        height: root.height + 2 * margin
        border.left: edge
        border.right: edge
        border.top: edge
        border.bottom: edge
        source: Design.shadowSource(root.radius, blur, tint)
        visible: tint.a > 0
        cache: true
    }

    Layer {
        blur: 22
        drop: 12
        tint: root.contactOnly ? "transparent" : Design.shadowAmbient
    }
    Layer {
        blur: 1.5
        drop: 1
        tint: Design.shadowContact
    }
}
