#pragma once

#include <QPointer>
#include <QQuickItem>

namespace vesk {

// Lies behind an editable text field that opens and closes in place. While `active`,
// it makes the window that holds the field take the keyboard, so typing reaches fields
// inside card panels that do not take the keyboard by themselves (as the card panel's
// first click does, it lifts the window's refusal of focus and activates it, on the
// next turn of the event loop). When it stops being active, a `field` that still holds
// the keyboard gives it back to `home` (by default the view the window hosts): a hidden
// Qt Quick field keeps the keyboard otherwise, and the keys meant for the card or page
// (Return, Escape, letters) would go on reaching a field that is no longer there.
class TakeKeyboard : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(QQuickItem* home READ home WRITE setHome NOTIFY homeChanged)
public:
    explicit TakeKeyboard(QQuickItem* parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);
    QQuickItem* field() const { return m_field; }
    void setField(QQuickItem* field);
    QQuickItem* home() const { return m_home; }
    void setHome(QQuickItem* home);

    // The step itself: nothing without a window or when it already has the keyboard.
    static void takeKeyboard(QWindow* window);
    // Gives the keyboard to `home` (or the view the window hosts) when `field` holds it,
    // or when nothing in the window does. A keyboard that went on elsewhere (the user
    // tabbed or clicked into another field) stays there.
    static void giveBack(QQuickItem* field, QQuickItem* home);
    // Opens the field with `text`, selected whole, so that typing replaces it: the field
    // takes the keyboard first and gets its text after. A screen reader hears the field
    // take the keyboard (its name and role) and then its text; a text already in the
    // field as it took the keyboard moved its caret first, and Orca took that for the
    // keyboard's arrival and said nothing of the field.
    Q_INVOKABLE void openField(const QString& text);
    static void openField(QQuickItem* field, const QString& text);

signals:
    void activeChanged();
    void fieldChanged();
    void homeChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void schedule();

    bool m_active = false;
    QPointer<QQuickItem> m_field;
    QPointer<QQuickItem> m_home;
};

} // namespace vesk
