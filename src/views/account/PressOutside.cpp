#include "views/account/PressOutside.h"

#include <QEvent>
#include <QPointerEvent>
#include <QQuickWindow>

namespace vesk {

PressOutside::PressOutside(QQuickItem* parent)
    : QQuickItem(parent)
{
}

PressOutside::~PressOutside()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void PressOutside::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    watch();
    emit activeChanged();
}

void PressOutside::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watch();
}

void PressOutside::watch()
{
    QQuickWindow* wanted = m_active ? window() : nullptr;
    if (wanted == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = wanted;
    if (wanted)
        wanted->installEventFilter(this);
}

bool PressOutside::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_watched || !m_active)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::TouchBegin)
        return false;
    auto* press = static_cast<QPointerEvent*>(event);
    if (press->pointCount() == 0)
        return false;
    if (!contains(mapFromScene(press->point(0).scenePosition())))
        emit pressedOutside();
    // The press goes on to whatever lies under it.
    return false;
}

} // namespace vesk
