#pragma once

#include "platform/AccessibilityTree.h"

#include <QString>
#include <QStringList>

namespace vesk {

// Reopening a window through an application's "Window" menu, where the window itself
// cannot be raised: the menu lists the open windows by title, and pressing the item
// brings that window to the front.
class WindowMenu {
public:
    // The titles of the menu that lists the windows.
    static const QStringList& menuTitles();

    // Presses the first item of the application's window menu whose title matches
    // `title` by the rule windows are matched with (OpenPlace::titleMatches); true
    // exactly when an item matched and the application reported that the press worked.
    static bool pressItem(AccessibilityTree& tree, qint64 pid, const QString& title);
};

} // namespace vesk
