#include "design/NamedActionsItem.h"

#include "design/AssistiveEvents.h"
#include "platform/ReaderEvents.h"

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
// not one of them hands on its own children, as one that says it is ignored does. What
// is faded out whole (a row's buttons while the row does not show them) is not shown,
// its words neither.
void collectAccessibleChildren(const QQuickItem* item, QList<QQuickItem*>& out)
{
    for (QQuickItem* child : item->childItems()) {
        if (qFuzzyIsNull(child->opacity()))
            continue;
        const QObject* attached = accessibleAttachedOf(child);
        const bool ignored = attached && attached->property("ignored").toBool();
        if (!ignored && QAccessible::queryAccessibleInterface(child))
            out.append(child);
        else
            collectAccessibleChildren(child, out);
    }
}

// Tells assistive tools each time a control that folds something out opens or closes.
class ExpandedEvents final : public QObject {
    Q_OBJECT
public:
    explicit ExpandedEvents(QQuickItem* control)
        : QObject(control)
    {
        connect(control, SIGNAL(expandedChanged()), this, SLOT(changed()));
    }

public slots:
    void changed()
    {
        QAccessible::State states;
        states.expanded = true;
        states.collapsed = true;
        QAccessibleStateChangeEvent event(parent(), states);
        AssistiveEvents::send(event);
        // Qt's bridge drops this one: told on its way too, so that it is heard at once.
        if (ReaderEvents* reader = AssistiveEvents::reader())
            reader->expandedChanged(parent(), parent()->property("expanded").toBool());
    }
};

// Whether the item declares itself a control that folds something out (`expandable`,
// with `expanded` telling whether it is open now).
bool declaresExpandable(const QObject* item)
{
    return item->metaObject()->indexOfProperty("expandable") >= 0;
}

// The accessible element of a `NamedActions` item, and of a control that asks for it
// (`readsDisabled`, or `expandable`): Qt Quick's own element of Qt 6.4 never says that
// an item is disabled, so a greyed button would read as one that acts, and it cannot
// say that a control is expanded or collapsed.
class NamedActionsAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit NamedActionsAccessible(QQuickItem* item)
        : QAccessibleObject(item)
    {
        if (declaresExpandable(item) && item->metaObject()->indexOfSignal("expandedChanged()") >= 0
            && !item->findChild<ExpandedEvents*>(QString(), Qt::FindDirectChildrenOnly))
            new ExpandedEvents(item);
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
        if (i->property("expandable").toBool()) {
            const bool open = i->property("expanded").toBool();
            s.expandable = true;
            s.expanded = open;
            s.collapsed = !open;
        }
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

// Sends a value change of a picker to assistive tools each time its shown value moves.
class PickerEvents final : public QObject {
    Q_OBJECT
public:
    explicit PickerEvents(QQuickItem* picker)
        : QObject(picker)
    {
        connect(picker, SIGNAL(currentIndexChanged()), this, SLOT(moved()));
        connect(picker, SIGNAL(highlightedIndexChanged()), this, SLOT(moved()));
        connect(picker, SIGNAL(displayTextChanged()), this, SLOT(moved()));
        if (auto* popup = picker->property("popup").value<QObject*>())
            connect(popup, SIGNAL(visibleChanged()), this, SLOT(moved()));
    }

public slots:
    void moved()
    {
        auto* picker = static_cast<QQuickItem*>(parent());
        // No time shown (the list still being filled, a stored time not on it): nothing
        // to tell, and Qt's bridge warns of a value change without a value.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(picker);
        if (!face || !face->valueInterface())
            return;
        QAccessibleValueChangeEvent event(picker, picker->property("currentIndex"));
        AssistiveEvents::send(event);
    }
};

// A pop-up picker of times (a combo box whose QML declares `readsAsSpinButton`) as
// assistive tools meet it: a spin button whose value is the time it shows, and, while
// its list is open, the time under the keyboard. Qt Quick's combo box of Qt 6.4 gives a
// screen reader neither its value nor its list's moves, so "Start combo box" was all
// Orca said; a spin button's value and each of its changes are spoken.
class TimePickerAccessible final : public NamedActionsAccessible,
                                   public QAccessibleValueInterface,
                                   public QAccessibleTextInterface {
public:
    explicit TimePickerAccessible(QQuickItem* picker)
        : NamedActionsAccessible(picker)
    {
        if (!picker->findChild<PickerEvents*>(QString(), Qt::FindDirectChildrenOnly))
            new PickerEvents(picker);
    }

    // The time shown, or, while the list is open, the one the keyboard is on.
    int shownIndex() const
    {
        const QObject* popup = item()->property("popup").value<QObject*>();
        const int highlighted = item()->property("highlightedIndex").toInt();
        if (popup && popup->property("visible").toBool() && highlighted >= 0)
            return highlighted;
        return item()->property("currentIndex").toInt();
    }
    QString shownText() const
    {
        const QObject* popup = item()->property("popup").value<QObject*>();
        const int highlighted = item()->property("highlightedIndex").toInt();
        if (popup && popup->property("visible").toBool() && highlighted >= 0) {
            QString text;
            QMetaObject::invokeMethod(item(), "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, highlighted));
            return text;
        }
        return item()->property("displayText").toString();
    }

    QAccessible::Role role() const override { return QAccessible::SpinBox; }
    QAccessible::State state() const override
    {
        QAccessible::State s = NamedActionsAccessible::state();
        s.focusable = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // No time chosen (a stored time that is not on the list): no value to read.
        if (t == QAccessible::ValueInterface)
            return shownIndex() >= 0 ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return NamedActionsAccessible::interface_cast(t);
    }
    // A screen reader's press opens the list, as Space does.
    void doAction(const QString& name) override
    {
        if (name == pressAction()) {
            if (auto* popup = item()->property("popup").value<QObject*>())
                popup->setProperty("visible", !popup->property("visible").toBool());
            return;
        }
        NamedActionsAccessible::doAction(name);
    }

    // The value: the place of the shown time in the list.
    QVariant currentValue() const override { return shownIndex(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return std::max(0, item()->property("count").toInt() - 1); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    // The text: the shown time, read as a whole.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return shownText().mid(start, end - start); }
    int characterCount() const override { return int(shownText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
    using NamedActionsAccessible::text;
};

QAccessibleInterface* namedActionsFactory(const QString& className, QObject* object)
{
    if (auto* item = qobject_cast<QQuickItem*>(object);
        item && className == QLatin1String(object->metaObject()->className())
        && object->property("readsAsSpinButton").toBool())
        return new TimePickerAccessible(item);
    if (className == QLatin1String(NamedActionsItem::staticMetaObject.className()))
        if (auto* item = qobject_cast<NamedActionsItem*>(object))
            return new NamedActionsAccessible(item);
    // A control of the design system that must read as disabled while it is (the
    // button's QML declares `readsDisabled`), met at its own most derived class.
    if (auto* item = qobject_cast<QQuickItem*>(object);
        item && className == QLatin1String(object->metaObject()->className())
        && (object->property("readsDisabled").toBool() || declaresExpandable(object)))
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

void NamedActionsItem::setTabStop(bool stop)
{
    if (stop == activeFocusOnTab())
        return;
    setActiveFocusOnTab(stop);
    emit tabStopChanged();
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

#include "NamedActionsItem.moc"
