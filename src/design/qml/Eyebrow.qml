import QtQuick
import Vesk.Design

// The small heading above a section.
StyledText {
    size: Design.sizeMeta
    wrapMode: Text.NoWrap
    elide: Text.ElideNone
}
