#include "views/threads/TakeKeyboard.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

namespace vesk {

TakeKeyboard::TakeKeyboard(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void TakeKeyboard::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Shown in another window while active: that window takes the keyboard.
    if (change == ItemSceneChange && value.window && m_active)
        schedule();
}

void TakeKeyboard::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (active)
        schedule();
}

void TakeKeyboard::schedule()
{
    QTimer::singleShot(0, this, [self = QPointer<TakeKeyboard>(this)] {
        if (self && self->m_active)
            takeKeyboard(self->window());
    });
}

void TakeKeyboard::takeKeyboard(QWindow* window)
{
    if (!window)
        return;
    if (window->flags() & Qt::WindowDoesNotAcceptFocus)
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (!window->isActive())
        window->requestActivate();
}

} // namespace vesk
