#pragma once

#include <QAccessibleApplication>
#include <QObjectList>

namespace vesk {

// The program as assistive tools meet it. Qt lists every window of the program under
// the application but its pop-up menus, so a tool that walks the tree from the
// application (a screen reader reviewing what shows) never finds a menu the program
// opened: the rows' menus, the trash's "Remove from Vesk". This one lists the menus
// that show too, after the windows.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* child(int index) const override;

    // What the application holds: its windows' roots, then the menus that show.
    static QObjectList children();
    // Makes the application's accessible element this one; early, before a tool asks
    // for the application (Qt keeps the first it made).
    static void install();
};

} // namespace vesk
