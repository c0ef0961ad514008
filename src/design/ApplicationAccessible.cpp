#include "design/ApplicationAccessible.h"

#include <QGuiApplication>
#include <QWindow>

namespace vesk {

namespace {

QAccessibleInterface* applicationFactory(const QString&, QObject* object)
{
    if (object && object == QCoreApplication::instance())
        return new ApplicationAccessible;
    return nullptr;
}

} // namespace

QObjectList ApplicationAccessible::children()
{
    QObjectList windows;
    QObjectList menus;
    const QWindowList all = QGuiApplication::topLevelWindows();
    for (QWindow* w : all) {
        if (w->type() == Qt::Desktop || (w->type() == Qt::Popup && !w->isVisible()))
            continue;
        QAccessibleInterface* root = w->accessibleRoot();
        if (!root || !root->object())
            continue;
        (w->type() == Qt::Popup ? menus : windows).append(root->object());
    }
    return windows + menus;
}

int ApplicationAccessible::childCount() const { return int(children().size()); }

int ApplicationAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child ? int(children().indexOf(child->object())) : -1;
}

QAccessibleInterface* ApplicationAccessible::child(int index) const
{
    const QObjectList all = children();
    return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
}

void ApplicationAccessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&applicationFactory);
}

} // namespace vesk
