/*
 * Moves keyboard focus into a text field's window when the item becomes active, and back to
 * another item when it stops. Activation goes through schedule and takes effect on a later turn of
 * the event loop, while giving back happens inside setActive. The field and its home are weak
 * pointers, so either may be destroyed first.
 */
#include "views/threads/TakeKeyboard.h"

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
    else if (m_field)
        giveBack(m_field, m_home); // at once: the next key is the card's or page's
}

void TakeKeyboard::setField(QQuickItem* field)
{
    if (field == m_field)
        return;
    m_field = field;
    emit fieldChanged();
}

void TakeKeyboard::setHome(QQuickItem* home)
{
    if (home == m_home)
        return;
    m_home = home;
    emit homeChanged();
}

void TakeKeyboard::schedule()
{
    // By the time the timer fires the item may be inactive again or in another window, so both are
    // looked up then and not captured now.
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

void TakeKeyboard::openField(const QString& text)
{
    openField(m_field, text);
}

void TakeKeyboard::openField(QQuickItem* field, const QString& text)
{
    if (!field)
        return;
    field->forceActiveFocus(Qt::OtherFocusReason);
    field->setProperty("text", text);
    QMetaObject::invokeMethod(field, "selectAll");
}

void TakeKeyboard::giveBack(QQuickItem* field, QQuickItem* home)
{
    QQuickWindow* window = field ? field->window() : nullptr;
    if (!window)
        return;
    QQuickItem* holder = window->activeFocusItem();
    // Goes on only when the focus is with nobody, with the field itself or with the window's root
    // item; any other holder keeps it.
    if (holder && holder != field && holder != window->contentItem())
        return;
    if (!home) {
        // The view the window hosts: the field's ancestor just under the window's own item.
        home = field;
        // With the chain contentItem, page, row, field this climbs from the field to page and
        // stops there.
        while (home->parentItem() && home->parentItem() != window->contentItem())
            home = home->parentItem();
    }
    // A field that sits directly under the root item has no ancestor to climb to, so there is
    // nobody to hand the focus to.
    if (home == field)
        return;
    home->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace vesk
