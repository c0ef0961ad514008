#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>

class QMenu;

namespace vesk {

// The context menus of the views: a QMenu built from a list of entries, shown at the
// pointer on a right click or at the item on the Menu key and Shift+F10. Entry texts
// are plain: a "&" shows as itself, never as a mnemonic.
class ContextMenu {
public:
    struct Entry {
        QString text;
        std::function<void()> action;
        bool enabled = true;
    };

    static std::unique_ptr<QMenu> build(const QList<Entry>& entries);
    // Shows the menu at a global position and runs the chosen entry's action once the
    // menu has closed. Opened by key (`byKeyboard`), its first entry that answers is the
    // current one, which a screen reader then reads, as a menu opened by key does.
    static void popup(const QList<Entry>& entries, const QPoint& globalPos, bool byKeyboard = false);
    // Whether a key press asks for the context menu (the Menu key, Shift+F10).
    static bool isMenuKey(int key, Qt::KeyboardModifiers modifiers);
    // The entry text as a menu shows it: every "&" doubled.
    static QString menuText(const QString& text);
};

} // namespace vesk
