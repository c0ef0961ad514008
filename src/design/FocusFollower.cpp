#include "design/FocusFollower.h"

#include "design/KeyboardKeeper.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>
#include <utility>

namespace vesk {

FocusFollower::FocusFollower(QObject* parent)
    : QObject(parent)
{
}

void FocusFollower::setFlickable(QQuickItem* flickable)
{
    if (flickable == m_flickable)
        return;
    QObject::disconnect(m_windowChange);
    QObject::disconnect(m_resize);
    QObject::disconnect(m_growth);
    if (m_flickable)
        m_flickable->removeEventFilter(this);
    m_flickable = flickable;
    if (flickable)
        flickable->installEventFilter(this);
    m_areaHeight = flickable ? flickable->height() : 0;
    if (flickable) {
        m_windowChange = connect(flickable, &QQuickItem::windowChanged, this, &FocusFollower::watchWindow);
        m_resize = connect(flickable, &QQuickItem::heightChanged, this, &FocusFollower::areaResized);
        if (flickable->metaObject()->indexOfSignal("contentHeightChanged()") >= 0)
            m_growth = connect(flickable, SIGNAL(contentHeightChanged()), this, SLOT(contentGrew()));
    }
    watchWindow(flickable ? flickable->window() : nullptr);
    emit flickableChanged();
}

void FocusFollower::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin, m_margin))
        return;
    m_margin = margin;
    emit marginChanged();
}

void FocusFollower::watchWindow(QQuickWindow* window)
{
    if (window == m_window)
        return;
    QObject::disconnect(m_focusChange);
    m_window = window;
    if (window)
        m_focusChange = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusFollower::focusMoved);
    track(window ? window->activeFocusItem() : nullptr);
}

void FocusFollower::focusMoved()
{
    m_shownShort = nullptr;
    QQuickItem* item = m_window ? m_window->activeFocusItem() : nullptr;
    reveal(item);
    track(item);
}

QRectF FocusFollower::placeInContent(QQuickItem* item) const
{
    if (!m_flickable || !item || !item->isVisible())
        return {};
    auto* content = m_flickable->property("contentItem").value<QQuickItem*>();
    if (!content || !content->isAncestorOf(item))
        return {};
    return item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
}

void FocusFollower::track(QQuickItem* item)
{
    for (const QMetaObject::Connection& c : std::as_const(m_moves))
        QObject::disconnect(c);
    m_moves.clear();
    m_tracked = item;
    m_trackedAt = placeInContent(item);
    // A control that takes the keyboard before it shows (a panel that comes with its
    // motion) is followed too: it is shown once it comes.
    auto* content = m_flickable ? m_flickable->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!item || !content || !content->isAncestorOf(item))
        return;
    // Positioners and lists move a row by its own y or by the y of an item around it;
    // a size that changes on the way moves what lies under it.
    for (QQuickItem* at = item; at && at != content; at = at->parentItem()) {
        m_moves << connect(at, &QQuickItem::yChanged, this, &FocusFollower::scheduleFollow);
        m_moves << connect(at, &QQuickItem::heightChanged, this, &FocusFollower::scheduleFollow);
        m_moves << connect(at, &QQuickItem::visibleChanged, this, &FocusFollower::scheduleFollow);
    }
}

void FocusFollower::scheduleFollow()
{
    if (m_followPending)
        return;
    m_followPending = true;
    // Once the layout has settled: a positioner moves its rows one by one.
    QMetaObject::invokeMethod(this, &FocusFollower::follow, Qt::QueuedConnection);
}

void FocusFollower::follow()
{
    m_followPending = false;
    if (!m_tracked || !m_flickable)
        return;
    const QRectF before = m_trackedAt;
    const QRectF now = placeInContent(m_tracked);
    m_trackedAt = now;
    if (now.isNull() || before == now)
        return;
    // It had the keyboard before it showed: it comes into view as it comes.
    if (before.isNull()) {
        reveal(m_tracked);
        return;
    }
    // Only a control the user could see before the move is followed: one scrolled out
    // of view by hand stays where the user left it.
    const qreal contentY = m_flickable->property("contentY").toReal();
    const bool wasInView = before.top() >= contentY - 0.5 && before.bottom() <= contentY + m_flickable->height() + 0.5;
    if (wasInView)
        reveal(m_tracked);
}

void FocusFollower::contentGrew()
{
    if (m_shownShort && m_shownShort == m_tracked)
        reveal(m_tracked);
}

void FocusFollower::areaResized()
{
    const qreal before = std::exchange(m_areaHeight, m_flickable ? m_flickable->height() : 0);
    if (!m_tracked || !m_flickable || m_areaHeight >= before)
        return;
    // A control that showed before the area got smaller stays in view.
    const QRectF at = placeInContent(m_tracked);
    const qreal contentY = m_flickable->property("contentY").toReal();
    if (!at.isNull() && at.top() >= contentY - 0.5 && at.bottom() <= contentY + before + 0.5)
        reveal(m_tracked);
}

qreal FocusFollower::followedY(qreal contentY, qreal viewHeight, qreal contentHeight, qreal itemTop,
    qreal itemHeight, qreal margin)
{
    const qreal lowest = std::max<qreal>(0, contentHeight - viewHeight);
    qreal y = contentY;
    if (itemTop + itemHeight + margin > contentY + viewHeight)
        y = itemTop + itemHeight + margin - viewHeight;
    // The top wins over the bottom: an item taller than the area shows its start.
    if (itemTop - margin < y)
        y = itemTop - margin;
    return std::clamp<qreal>(y, 0, lowest);
}

void FocusFollower::reveal(QQuickItem* item)
{
    // A hidden item keeps the keyboard until something takes it (a field whose panel
    // went, as after signing in): there is nothing to show, and its place is stale.
    if (!m_flickable || !item || !item->isVisible())
        return;
    // A focus scope that is not a control itself has the keyboard only while nothing in
    // it does: it caught the keyboard of a control that went (a loader around a rebuilt
    // list), and scrolling to it would throw the page to where the scope starts.
    if ((item->flags() & QQuickItem::ItemIsFocusScope) && !item->activeFocusOnTab())
        return;
    auto* content = m_flickable->property("contentItem").value<QQuickItem*>();
    if (!content || !content->isAncestorOf(item))
        return;
    const QRectF at = shownPlace(item, item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height())),
        m_flickable->height());
    const qreal contentY = m_flickable->property("contentY").toReal();
    const qreal contentHeight = m_flickable->property("contentHeight").toReal();
    const qreal to = followedY(contentY, m_flickable->height(), contentHeight, at.y(), at.height(), m_margin);
    // Short of the whole control: the content has not grown to hold it yet.
    const qreal lowest = std::max<qreal>(0, contentHeight - m_flickable->height());
    m_shownShort = at.bottom() + m_margin > lowest + m_flickable->height() + 0.5 && to >= lowest - 0.5 ? item : nullptr;
    if (!qFuzzyCompare(to + 1, contentY + 1))
        m_flickable->setProperty("contentY", to);
}

namespace {

// The last heading before `item` in the items' order under `root`, and whether a Tab stop
// comes before it there.
struct Above {
    QQuickItem* heading = nullptr;
    bool stop = false;
    bool reached = false;
};

void lookAbove(QQuickItem* at, const QQuickItem* item, Above& above)
{
    if (above.reached || !at->isVisible())
        return;
    if (at == item) {
        above.reached = true;
        return;
    }
    if (KeyboardKeeper::isHeading(at))
        above.heading = at;
    if (at->activeFocusOnTab() && at->isEnabled())
        above.stop = true;
    const QList<QQuickItem*> children = at->childItems();
    for (QQuickItem* child : children) {
        lookAbove(child, item, above);
        if (above.reached)
            return;
    }
}

} // namespace

QRectF FocusFollower::shownPlace(QQuickItem* item, const QRectF& own, qreal viewHeight) const
{
    auto* content = m_flickable ? m_flickable->property("contentItem").value<QQuickItem*>() : nullptr;
    const auto fits = [&](const QRectF& r) { return r.height() + 2 * m_margin <= viewHeight; };
    QRectF shown = own;
    for (QQuickItem* up = item->parentItem(); up && up != content; up = up->parentItem()) {
        if (!up->property("keyboardShowsWhole").toBool())
            continue;
        const QRectF whole = up->mapRectToItem(content, QRectF(0, 0, up->width(), up->height())).united(own);
        // Too tall for the area: the control itself is what must show.
        if (fits(whole))
            shown = whole;
        break;
    }
    if (!content)
        return shown;
    // What stands above it: the first control of the area shows with all that lies above
    // it, any other with the heading it stands under, where they fit with it.
    Above above;
    lookAbove(content, item, above);
    if (!above.reached)
        return shown;
    if (!above.stop) {
        const QRectF fromTop = shown.united(QRectF(shown.x(), 0, shown.width(), 1));
        if (fits(fromTop))
            return fromTop;
    }
    if (above.heading) {
        const QRectF withHeading = shown.united(
            above.heading->mapRectToItem(content, QRectF(0, 0, above.heading->width(), above.heading->height())));
        if (fits(withHeading))
            return withHeading;
    }
    return shown;
}

int FocusFollower::scrollStep(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && key == Qt::Key_PageUp)
        return -1;
    if (mods == Qt::NoModifier && key == Qt::Key_PageDown)
        return 1;
    if ((mods == Qt::NoModifier || mods == Qt::ControlModifier) && key == Qt::Key_Home)
        return -2;
    if ((mods == Qt::NoModifier || mods == Qt::ControlModifier) && key == Qt::Key_End)
        return 2;
    return 0;
}

void FocusFollower::scrollBy(int step)
{
    if (!m_flickable || !step)
        return;
    const qreal view = m_flickable->height();
    const qreal lowest = std::max<qreal>(0, m_flickable->property("contentHeight").toReal() - view);
    const qreal now = m_flickable->property("contentY").toReal();
    // A page keeps a line of what showed, so the reader does not lose the place.
    const qreal page = std::max<qreal>(view - 40, view / 2);
    qreal to = now;
    switch (step) {
    case -2: to = 0; break;
    case -1: to = now - page; break;
    case 1: to = now + page; break;
    case 2: to = lowest; break;
    default: break;
    }
    to = std::clamp<qreal>(to, 0, lowest);
    if (!qFuzzyCompare(to + 1, now + 1))
        m_flickable->setProperty("contentY", to);
}

bool FocusFollower::eventFilter(QObject* watched, QEvent* event)
{
    // A key that reaches the area itself: no control inside took it (a field keeps Home
    // and End for its caret).
    if (watched == m_flickable && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const int step = scrollStep(key->key(), key->modifiers())) {
            scrollBy(step);
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vesk
