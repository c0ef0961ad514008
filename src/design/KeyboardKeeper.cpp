#include "design/KeyboardKeeper.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace vesk {

namespace {

// Whether the keyboard may go to this item: a Tab stop that shows and answers.
bool keeperMayTake(const QQuickItem* item)
{
    return item && item->isVisible() && item->isEnabled() && item->activeFocusOnTab();
}

// The name an assistive tool reads for the item (a button's text when it names none).
QString keeperSpokenName(QQuickItem* item)
{
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item)) {
        const QString name = face->text(QAccessible::Name);
        if (!name.isEmpty())
            return name;
    }
    return item->property("text").toString();
}

// Children first: a list lays out the rows a reset made while it polishes.
void polishForKeeper(QQuickItem& item)
{
    const QList<QQuickItem*> children = item.childItems();
    for (QQuickItem* child : children)
        polishForKeeper(*child);
    item.ensurePolished();
}

QQuickItem* keeperFindTwin(QQuickItem& under, const QQuickItem* gone, const QString& kind, const QString& name,
    QPointF place, QSizeF size)
{
    const QList<QQuickItem*> children = under.childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible())
            continue;
        if (child != gone && keeperMayTake(child) && QString::fromLatin1(child->metaObject()->className()) == kind
            && keeperSpokenName(child) == name) {
            // The same place, give or take half its size: a row made again for the same
            // thing, or the next row moved up into the place of a removed one.
            const QPointF at = child->mapToScene(QPointF(0, 0));
            if (std::abs(at.x() - place.x()) <= std::max<qreal>(4, size.width() / 2)
                && std::abs(at.y() - place.y()) <= std::max<qreal>(4, size.height() / 2))
                return child;
        }
        if (QQuickItem* found = keeperFindTwin(*child, gone, kind, name, place, size))
            return found;
    }
    return nullptr;
}

} // namespace

KeyboardKeeper::KeyboardKeeper(QQuickWindow* window)
    : QObject(window)
    , m_window(window)
{
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardKeeper::focusMoved);
    focusMoved();
}

KeyboardKeeper* KeyboardKeeper::watch(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    if (KeyboardKeeper* keeper = of(window))
        return keeper;
    return new KeyboardKeeper(window);
}

KeyboardKeeper* KeyboardKeeper::of(const QQuickWindow* window)
{
    return window ? window->findChild<KeyboardKeeper*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void KeyboardKeeper::forget()
{
    for (const auto& c : std::as_const(m_watches))
        QObject::disconnect(c);
    m_watches.clear();
    m_control = nullptr;
    m_ancestors.clear();
    m_near.clear();
    m_name.clear();
    m_kind.clear();
}

void KeyboardKeeper::focusMoved()
{
    if (!m_window)
        return;
    QQuickItem* now = m_window->activeFocusItem();
    // A scope around the control takes the keyboard while the control is still being
    // destroyed: whether it went is known a turn later.
    const bool scopeAround = now && m_ancestors.contains(now) && !now->activeFocusOnTab();
    if (fellThrough(now) || scopeAround)
        scheduleCheck();
    else if (now != m_control)
        remember(now);
}

void KeyboardKeeper::scheduleCheck()
{
    if (m_checkPending)
        return;
    m_checkPending = true;
    // Two turns later: what hides or removes a control may show the one that takes its
    // place in the same change, and a control's own hand-on (a design-system button
    // pressed by key) goes first.
    QMetaObject::invokeMethod(
        this,
        [this] { QMetaObject::invokeMethod(this, &KeyboardKeeper::check, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

bool KeyboardKeeper::fellThrough(const QQuickItem* now) const
{
    if (!now || now == m_window->contentItem() || !now->isVisible() || !now->isEnabled())
        return true;
    // A list or loader around the gone control keeps the keyboard as a scope does, not
    // as a control: nothing there is named or answers a key.
    return isGone() && (now->flags() & QQuickItem::ItemIsFocusScope) && !now->activeFocusOnTab()
        && m_ancestors.contains(now);
}

bool KeyboardKeeper::isGone() const
{
    return !m_control || m_control->window() != m_window || !m_control->isVisible() || !m_control->isEnabled();
}

void KeyboardKeeper::remember(QQuickItem* item)
{
    forget();
    m_control = item;
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        m_ancestors.append(up);
    // The neighbours are taken now, while the control is in the Tab order: nearest
    // first, the one before ahead of the one after at each distance.
    QQuickItem* before = item;
    QQuickItem* after = item;
    for (int distance = 0; distance < 12 && (before || after); ++distance) {
        before = before ? before->nextItemInFocusChain(false) : nullptr;
        after = after ? after->nextItemInFocusChain(true) : nullptr;
        if (before == item)
            before = nullptr;
        if (after == item)
            after = nullptr;
        if (before)
            m_near.append(before);
        if (after)
            m_near.append(after);
    }
    m_kind = QString::fromLatin1(item->metaObject()->className());
    m_name = keeperSpokenName(item);
    m_place = item->mapToScene(QPointF(0, 0));
    m_size = item->size();
    const auto changed = [this] { scheduleCheck(); };
    m_watches << connect(item, &QQuickItem::visibleChanged, this, changed)
              << connect(item, &QQuickItem::enabledChanged, this, changed)
              << connect(item, &QQuickItem::windowChanged, this, changed)
              << connect(item, &QObject::destroyed, this, changed);
}

QQuickItem* KeyboardKeeper::rebuiltTwin() const
{
    if (m_name.isEmpty())
        return nullptr;
    for (const QPointer<QQuickItem>& up : m_ancestors) {
        if (up && up->window() == m_window && up->isVisible())
            return keeperFindTwin(*up, m_control, m_kind, m_name, m_place, m_size);
    }
    return nullptr;
}

void KeyboardKeeper::check()
{
    m_checkPending = false;
    if (!m_window || !m_window->isVisible())
        return;
    QQuickItem* now = m_window->activeFocusItem();
    // A shown item other than the root holds it: the keyboard was sent there on purpose
    // (a view giving it to its card when a field closes keeps the card's own keys). A
    // control that still shows let go of it on purpose too.
    if (!fellThrough(now) || !isGone()) {
        if (!fellThrough(now) && now != m_control)
            remember(now);
        return;
    }
    polishForKeeper(*m_window->contentItem());
    QQuickItem* target = rebuiltTwin();
    for (qsizetype i = 0; !target && i < m_near.size(); ++i) {
        QQuickItem* item = m_near.at(i);
        if (item && item->window() == m_window && keeperMayTake(item))
            target = item;
    }
    if (target)
        target->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace vesk
