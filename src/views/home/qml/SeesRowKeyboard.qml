import QtQuick

// Keeps the keyboard in a list whose rows are all made anew when one of them is removed
// (its model is a plain list). A row's control pressed while it has the keyboard notes
// its row (`pressed`) and holds the keyboard itself, unseen, while the rows are made
// again; then the keyboard goes to the same control of the row now in that place, else
// of the last row, else to `otherwise` or the first control after the list's `area`.
// Left alone, the keyboard of the gone control would fall to the page's loader, the page
// would scroll to its top, and then to whatever control took the keyboard after.
// It lies in the list's column, hidden: it takes no room and is no Tab stop.
Item {
    id: root
    visible: false
    width: 0
    height: 0
    // The list's rows and the objectName of the control in each row.
    property Repeater rows
    property string control: "remove"
    // Where the keyboard goes when no row is left: `otherwise` when given, else the first
    // Tab stop after the list's own `area`.
    property Item otherwise
    property Item area
    property int pendingRow: -1

    function pressed(button, row) {
        root.pendingRow = button.activeFocus ? row : -1;
        // Hidden, so the page's scroller does not follow it.
        if (root.pendingRow >= 0)
            root.forceActiveFocus(Qt.OtherFocusReason);
    }
    function controlOf(item) {
        if (!item)
            return null;
        for (let i = 0; i < item.children.length; ++i) {
            if (item.children[i].objectName === root.control)
                return item.children[i];
        }
        return null;
    }
    function place() {
        const row = root.pendingRow;
        root.pendingRow = -1;
        if (row < 0 || !root.rows)
            return;
        const count = root.rows.count;
        let target = count > 0 ? root.controlOf(root.rows.itemAt(Math.min(row, count - 1))) : null;
        if (!target)
            target = root.otherwise;
        if (!target && root.area) {
            target = root.area.nextItemInFocusChain(true);
            // Nothing after the area: the control before it.
            if (!target || target === root.area)
                target = root.area.nextItemInFocusChain(false);
        }
        if (!target)
            return;
        // Rows made anew lie at the top of their column until the next frame lays them
        // out; the page would scroll to where the control lies now. The positioners
        // around it (inner first) place it first.
        for (let p = target.parent; p; p = p.parent) {
            if (typeof p.forceLayout === "function")
                p.forceLayout();
        }
        target.forceActiveFocus(Qt.OtherFocusReason);
    }

    // The rows are made again in one change of the list; the keyboard moves on the turn
    // after, when the page has them all (and its other lists, made anew too).
    Connections {
        target: root.rows
        function onCountChanged() {
            if (root.pendingRow >= 0)
                Qt.callLater(root.place);
        }
    }
}
