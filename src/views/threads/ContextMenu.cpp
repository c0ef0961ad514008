/*
 * Turns entries into a QMenu and shows it without blocking, so popup returns before anything is
 * chosen; a chosen action runs from the event loop afterwards.
 */
#include "views/threads/ContextMenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace vesk {

QString ContextMenu::menuText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

bool ContextMenu::isMenuKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag only tells where a key sits, so it is dropped; another extra modifier, as in
    // Ctrl+Shift+F10, fails the comparison.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    return (key == Qt::Key_Menu && held == Qt::NoModifier) || (key == Qt::Key_F10 && held == Qt::ShiftModifier);
}

std::unique_ptr<QMenu> ContextMenu::build(const QList<Entry>& entries)
{
    auto menu = std::make_unique<QMenu>();
    for (const Entry& e : entries) {
        QAction* action = menu->addAction(menuText(e.text));
        action->setEnabled(e.enabled);
        // Both closures hold their own copy of the function, since the menu and its actions may be
        // deleted before the timer fires.
        QObject::connect(action, &QAction::triggered, action, [run = e.action] {
            // After the menu has closed, so the action may change what showed it.
            QTimer::singleShot(0, [run] {
                if (run)
                    run();
            });
        });
    }
    return menu;
}

void ContextMenu::popup(const QList<Entry>& entries, const QPoint& globalPos, bool byKeyboard)
{
    if (entries.isEmpty())
        return;
    QMenu* menu = build(entries).release();
    // The released menu has no other owner, so closing it must delete it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
    if (!byKeyboard)
        return;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->isEnabled() && !action->isSeparator()) {
            menu->setActiveAction(action);
            break;
        }
    }
}

} // namespace vesk
