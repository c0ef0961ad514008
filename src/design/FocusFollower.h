#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

class QQuickWindow;

namespace vesk {

// Keeps the control with the keyboard focus in view of a scrolling area: whenever the
// window's focus moves to an item inside the Flickable's content, the area scrolls just
// enough to show that item with `margin` to spare (its top when it is taller than the
// area). Every scrolling page and card body uses one, so Tab never leaves the focus
// below the window's edge. The area also follows the focused control when the content
// moves it (a list unfolding above it, a row added or taken out), or the area itself
// gets smaller (the window made smaller), as long as it was in view before: a control
// the user scrolled away from stays where it is. A control inside a block that shows
// whole (its `keyboardShowsWhole` is true: a page's heading with its first buttons, a
// confirmation's question with its answers) brings the whole block into view where it
// fits. A control shows with the heading it stands under where both fit (a section's
// title above its first rows), and the first control of the area with everything above
// it (a week box, a page's heading and sentence). Page Up, Page Down, Home and End (also
// with Ctrl) that no control inside takes scroll the area by a page or to its ends.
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
    // What is shown for `item`: its own rectangle in the content, or its block's.
    QRectF shownPlace(QQuickItem* item, const QRectF& own, qreal viewHeight) const;

    // Scrolls the area by a page (-1 up, +1 down) or to its top (-2) or bottom (+2).
    void scrollBy(int step);
    // The step a key makes, or 0 for a key that does not scroll a page.
    static int scrollStep(int key, Qt::KeyboardModifiers modifiers);

signals:
    void flickableChanged();
    void marginChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow(QQuickWindow* window);
    void focusMoved();
    // Watches where the focused item stands in the content: its own place and size and
    // those of every item between it and the content.
    void track(QQuickItem* item);
    void scheduleFollow();
    void follow();
    void areaResized();
    Q_SLOT void contentGrew();
    // Where `item` stands in the content, or an empty rectangle when it is not in it.
    QRectF placeInContent(QQuickItem* item) const;

    QPointer<QQuickItem> m_flickable;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowChange;
    QMetaObject::Connection m_focusChange;
    QPointer<QQuickItem> m_tracked;
    QList<QMetaObject::Connection> m_moves;
    QRectF m_trackedAt;
    QMetaObject::Connection m_resize;
    QMetaObject::Connection m_growth;
    // The control shown only in part because the content was not yet as long as it is
    // about to be (a panel that just opened under it): shown whole once the content grew.
    QPointer<QQuickItem> m_shownShort;
    qreal m_areaHeight = 0;
    bool m_followPending = false;
    qreal m_margin = 8;
};

} // namespace vesk
