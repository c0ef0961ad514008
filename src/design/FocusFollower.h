#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

namespace vesk {

// Keeps the control with the keyboard focus in view of a scrolling area: whenever the
// window's focus moves to an item inside the Flickable's content, the area scrolls just
// enough to show that item with `margin` to spare (its top when it is taller than the
// area). Every scrolling page and card body uses one, so Tab never leaves the focus
// below the window's edge.
class FocusFollower : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)
public:
    explicit FocusFollower(QObject* parent = nullptr);

    QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);

    // The content position that shows `item` (in the flickable's content), given where the
    // area stands now: unchanged when it is already in view.
    static qreal followedY(qreal contentY, qreal viewHeight, qreal contentHeight, qreal itemTop,
        qreal itemHeight, qreal margin);

    // Scrolls the area to show `item` when it lies in its content.
    Q_INVOKABLE void reveal(QQuickItem* item);

signals:
    void flickableChanged();
    void marginChanged();

private:
    void watchWindow(QQuickWindow* window);

    QPointer<QQuickItem> m_flickable;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowChange;
    QMetaObject::Connection m_focusChange;
    qreal m_margin = 8;
};

} // namespace vesk
