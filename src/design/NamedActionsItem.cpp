#include "design/NamedActionsItem.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickWindow>

namespace vesk {

namespace {

// The item's `Accessible` attached object (it lives among the item's children), or none
// when the item sets no accessible property.
QObject* accessibleAttachedOf(const QQuickItem* item)
{
    for (QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

// The nearest descendants that assistive tools see, in the items' order: a child that is
// not one of them hands on its own children, as one that says it is ignored does (a
// button faded out while its row does not show it).
void collectAccessibleChildren(const QQuickItem* item, QList<QQuickItem*>& out)
{
    for (QQuickItem* child : item->childItems()) {
        const QObject* attached = accessibleAttachedOf(child);
        const bool ignored = attached && attached->property("ignored").toBool();
        if (!ignored && QAccessible::queryAccessibleInterface(child))
            out.append(child);
        else
            collectAccessibleChildren(child, out);
    }
}

// The accessible element of a `NamedActions` item, and of a control that asks for it
// (`readsDisabled`): Qt Quick's own element of Qt 6.4 never says that an item is
// disabled, so a greyed button would read as one that acts.
class NamedActionsAccessible final : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit NamedActionsAccessible(QQuickItem* item)
        : QAccessibleObject(item)
    {
    }

    QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
    QStringList namedActions() const
    {
        auto* named = qobject_cast<NamedActionsItem*>(item());
        return named ? named->actionNames() : QStringList();
    }
    bool attachedFlag(const char* name) const
    {
        QObject* attached = accessibleAttachedOf(item());
        return attached && attached->property(name).toBool();
    }

    QWindow* window() const override { return item()->window(); }

    QAccessibleInterface* parent() const override
    {
        QQuickWindow* window = item()->window();
        for (QQuickItem* up = item()->parentItem(); up; up = up->parentItem()) {
            if (window && up == window->contentItem())
                return QAccessible::queryAccessibleInterface(window);
            if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(up))
                return found;
        }
        return nullptr;
    }

    QList<QQuickItem*> children() const
    {
        QList<QQuickItem*> out;
        collectAccessibleChildren(item(), out);
        return out;
    }
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QQuickItem*> kids = children();
        if (index < 0 || index >= kids.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(kids.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return int(children().indexOf(qobject_cast<QQuickItem*>(child->object())));
    }
    QAccessibleInterface* focusChild() const override
    {
        QQuickWindow* window = item()->window();
        QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
        if (!focused || focused == item() || !item()->isAncestorOf(focused))
            return nullptr;
        return QAccessible::queryAccessibleInterface(focused);
    }

    QString text(QAccessible::Text t) const override
    {
        QObject* attached = accessibleAttachedOf(item());
        if (!attached)
            return {};
        switch (t) {
        case QAccessible::Name:
            return attached->property("name").toString();
        case QAccessible::Description:
            return attached->property("description").toString();
        default:
            return {};
        }
    }
    QAccessible::Role role() const override
    {
        QObject* attached = accessibleAttachedOf(item());
        bool ok = false;
        const int role = attached ? attached->property("role").toInt(&ok) : 0;
        return ok && role ? QAccessible::Role(role) : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QQuickItem* i = item();
        QQuickWindow* window = i->window();
        if (!window || !window->isVisible() || !i->isVisible() || qFuzzyIsNull(i->opacity()))
            s.invisible = true;
        else if (window && !QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).intersects(rect()))
            s.offscreen = true;
        if (i->activeFocusOnTab())
            s.focusable = true;
        if (i->hasActiveFocus())
            s.focused = true;
        if (!i->isEnabled())
            s.disabled = true;
        // What the item's `Accessible` properties say.
        s.checkable = attachedFlag("checkable");
        s.checked = attachedFlag("checked");
        s.selected = attachedFlag("selected");
        s.selectable = attachedFlag("selectable");
        if (attachedFlag("focusable"))
            s.focusable = true;
        return s;
    }
    QRect rect() const override
    {
        const QQuickItem* i = item();
        if (!i->window())
            return {};
        const QPointF topLeft = i->mapToScene(QPointF(0, 0));
        return QRect(i->window()->mapToGlobal(topLeft.toPoint()), QSize(int(i->width()), int(i->height())));
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(t);
    }

    // The press first (the element's own action), then the item's named actions, then,
    // as Qt Quick's own items offer it, the focus of a focusable item.
    QStringList actionNames() const override
    {
        QStringList names = QStringList{pressAction()} + namedActions();
        if (item()->activeFocusOnTab())
            names.append(setFocusAction());
        return names;
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction()) {
            if (QObject* attached = accessibleAttachedOf(item()))
                QMetaObject::invokeMethod(attached, "pressAction");
            return;
        }
        if (name == setFocusAction()) {
            item()->forceActiveFocus(Qt::OtherFocusReason);
            return;
        }
        const qsizetype index = namedActions().indexOf(name);
        auto* named = qobject_cast<NamedActionsItem*>(item());
        if (index < 0 || !named)
            return;
        // On the next turn: an action may take the item away, and this interface with it.
        QMetaObject::invokeMethod(
            named,
            [target = QPointer<NamedActionsItem>(named), index] {
                if (target)
                    emit target->actionTriggered(int(index));
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    QString localizedActionName(const QString& name) const override
    {
        return name == pressAction() ? QAccessibleActionInterface::localizedActionName(name) : name;
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return name == pressAction() ? QAccessibleActionInterface::localizedActionDescription(name) : name;
    }
};

QAccessibleInterface* namedActionsFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(NamedActionsItem::staticMetaObject.className()))
        if (auto* item = qobject_cast<NamedActionsItem*>(object))
            return new NamedActionsAccessible(item);
    // A control of the design system that must read as disabled while it is (the
    // button's QML declares `readsDisabled`), met at its own most derived class.
    if (auto* item = qobject_cast<QQuickItem*>(object);
        item && className == QLatin1String(object->metaObject()->className())
        && object->property("readsDisabled").toBool())
        return new NamedActionsAccessible(item);
    return nullptr;
}

} // namespace

NamedActionsItem::NamedActionsItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    installAccessibleFactory();
    // The registered type offers only the item's first properties to QML, so the focus
    // by Tab that every such row wants is set here.
    setActiveFocusOnTab(true);
}

void NamedActionsItem::setActionNames(const QStringList& names)
{
    if (names == m_actionNames)
        return;
    m_actionNames = names;
    emit actionNamesChanged();
}

void NamedActionsItem::installAccessibleFactory()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&namedActionsFactory);
}

} // namespace vesk
