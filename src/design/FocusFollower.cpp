#include "design/FocusFollower.h"

#include <QQuickWindow>

#include <algorithm>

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
    m_flickable = flickable;
    if (flickable)
        m_windowChange = connect(flickable, &QQuickItem::windowChanged, this, &FocusFollower::watchWindow);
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
        m_focusChange = connect(window, &QQuickWindow::activeFocusItemChanged, this, [this] {
            if (m_window)
                reveal(m_window->activeFocusItem());
        });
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
    auto* content = m_flickable->property("contentItem").value<QQuickItem*>();
    if (!content || !content->isAncestorOf(item))
        return;
    const QRectF at = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const qreal contentY = m_flickable->property("contentY").toReal();
    const qreal to = followedY(contentY, m_flickable->height(), m_flickable->property("contentHeight").toReal(),
        at.y(), at.height(), m_margin);
    if (!qFuzzyCompare(to + 1, contentY + 1))
        m_flickable->setProperty("contentY", to);
}

} // namespace vesk
