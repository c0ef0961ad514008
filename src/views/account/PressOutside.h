#pragma once

#include <QPointer>
#include <QQuickItem>

namespace vesk {

// Lies over a field that is being edited. While `active`, a press anywhere in the
// window outside this item's rectangle is reported by `pressedOutside`, before the
// press reaches what lies under it; the press itself goes on as usual. A click on empty
// space or on a button takes no keyboard focus in Qt Quick, so without this a field
// would never hear that the user went on elsewhere.
class PressOutside : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit PressOutside(QQuickItem* parent = nullptr);
    ~PressOutside() override;

    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void activeChanged();
    void pressedOutside();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches the window the item is in while active, and no window otherwise.
    void watch();

    bool m_active = false;
    QPointer<QQuickWindow> m_watched;
};

} // namespace vesk
