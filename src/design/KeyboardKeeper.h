#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QQuickItem;
class QQuickWindow;

namespace vesk {

// Keeps the keyboard on a control the user can see. One watches each of the program's
// windows: it remembers the control that has the keyboard, where it stands and its
// neighbours in the Tab order, and when that control is removed, hidden, disabled or
// rebuilt (a list reset makes new rows) and the keyboard falls to the window's root, to
// the list or loader that held it, or stays on the hidden control, it hands the keyboard on: to the
// rebuilt control for the same thing (same kind and name, in the same place) when there
// is one, else to the nearest remembered neighbour that still shows, the one before
// ahead of the one after at each distance. Without this a screen reader reads nothing
// and the next Tab starts at the top of the window.
class KeyboardKeeper : public QObject {
    Q_OBJECT
public:
    // Watches `window` (once: a second call finds the first keeper).
    static KeyboardKeeper* watch(QQuickWindow* window);
    // The keeper of `window`, if one watches it.
    static KeyboardKeeper* of(const QQuickWindow* window);

    // Forgets the remembered control: a view that gives the keyboard back on purpose
    // (a card closing) is not followed up.
    void forget();

private:
    explicit KeyboardKeeper(QQuickWindow* window);

    void focusMoved();
    void scheduleCheck();
    void check();
    void remember(QQuickItem* item);
    // Whether the keyboard fell to where nobody sent it: nowhere, the window's root, a
    // control that no longer shows or answers, or the list or loader that held the gone
    // control.
    bool fellThrough(const QQuickItem* now) const;
    bool isGone() const;
    QQuickItem* rebuiltTwin() const;

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_control;
    QList<QPointer<QQuickItem>> m_ancestors;
    QList<QPointer<QQuickItem>> m_near;
    QString m_kind;
    QString m_name;
    QPointF m_place;
    QSizeF m_size;
    QList<QMetaObject::Connection> m_watches;
    bool m_checkPending = false;
};

} // namespace vesk
