#pragma once

#include <QQuickItem>

namespace vesk {

// Lies behind an editable text field: while `active`, it makes the window that holds
// the field take the keyboard, so typing reaches fields inside card panels that do not
// take the keyboard by themselves. As the card panel's first click does, it lifts the
// window's refusal of focus and activates it, on the next turn of the event loop.
class TakeKeyboard : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit TakeKeyboard(QQuickItem* parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);

    // The step itself: nothing without a window or when it already has the keyboard.
    static void takeKeyboard(QWindow* window);

signals:
    void activeChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void schedule();

    bool m_active = false;
};

} // namespace vesk
