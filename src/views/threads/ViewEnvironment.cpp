#include "views/threads/ViewEnvironment.h"

#include "views/threads/TabFixer.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace vesk {

ViewEnvironment::ViewEnvironment(QObject* parent)
    : QObject(parent)
{
}

ViewEnvironment& ViewEnvironment::of(QWindow& window)
{
    if (ViewEnvironment* found = find(&window))
        return *found;
    return *new ViewEnvironment(&window);
}

ViewEnvironment* ViewEnvironment::find(const QWindow* window)
{
    return window ? window->findChild<ViewEnvironment*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ViewEnvironment::setInCard(bool inCard)
{
    if (m_inCard == inCard)
        return;
    m_inCard = inCard;
    emit changed();
}

TabFixer* ViewEnvironment::tabFixer() const
{
    return m_tabFixer.data();
}

QObject* ViewEnvironment::tabFixerObject() const
{
    return m_tabFixer.data();
}

void ViewEnvironment::setTabFixer(TabFixer* fixer)
{
    if (m_tabFixer == fixer)
        return;
    m_tabFixer = fixer;
    emit changed();
}

ViewEnvironmentAttached* ViewEnvironment::qmlAttachedProperties(QObject* object)
{
    return new ViewEnvironmentAttached(object);
}

namespace {

// The item an object belongs to: itself, else the nearest item among its parents (a
// Behavior or a Transition reads the environment of the item it animates).
QQuickItem* owningItem(QObject* object)
{
    for (QObject* o = object; o; o = o->parent())
        if (auto* item = qobject_cast<QQuickItem*>(o))
            return item;
    return nullptr;
}

} // namespace

ViewEnvironmentAttached::ViewEnvironmentAttached(QObject* object)
    : QObject(object)
    , m_item(owningItem(object))
{
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, &ViewEnvironmentAttached::follow);
    follow();
}

void ViewEnvironmentAttached::follow()
{
    QWindow* window = m_item ? m_item->window() : nullptr;
    ViewEnvironment* environment = ViewEnvironment::find(window);
    // A window without an environment yet may get one later: watch it until then.
    QWindow* watch = environment ? nullptr : window;
    if (m_watched != watch) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = watch;
        if (watch)
            watch->installEventFilter(this);
    }
    if (environment == m_environment)
        return;
    disconnect(m_link);
    m_environment = environment;
    if (environment)
        m_link = connect(environment, &ViewEnvironment::changed, this, &ViewEnvironmentAttached::changed);
    emit changed();
}

bool ViewEnvironmentAttached::eventFilter(QObject* watched, QEvent* event)
{
    // The new child is not complete yet when it is added: look once it is.
    if (watched == m_watched && event->type() == QEvent::ChildAdded && !m_environment)
        QMetaObject::invokeMethod(this, &ViewEnvironmentAttached::follow, Qt::QueuedConnection);
    return false;
}

bool ViewEnvironmentAttached::inCard() const
{
    return m_environment && m_environment->inCard();
}

QObject* ViewEnvironmentAttached::tabFixer() const
{
    return m_environment ? m_environment->tabFixer() : nullptr;
}

} // namespace vesk
