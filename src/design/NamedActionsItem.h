#pragma once

#include <QQuickItem>
#include <QStringList>

namespace vesk {

// An item that assistive tools meet as one element with named actions of its own
// beside its press: a screen reader lists `actionNames` after "Press" and runs one by
// emitting `actionTriggered` with its position, on the next turn of the event loop (an
// action may take the item away). Qt Quick's own accessible items know
// only the standard actions; this item's accessible interface (made by the factory
// that `installAccessibleFactory` puts in place) adds the names. Everything else an
// assistive tool reads (role, name, description, press) still comes from the item's
// `Accessible` properties, and its children stay reachable inside it. It takes the
// keyboard by Tab (a row that acts on Return).
class NamedActionsItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QStringList actionNames READ actionNames WRITE setActionNames NOTIFY actionNamesChanged)
    // Whether Tab stops at it (on unless told): one that can do nothing now is no stop.
    Q_PROPERTY(bool tabStop READ activeFocusOnTab WRITE setTabStop NOTIFY tabStopChanged)
public:
    explicit NamedActionsItem(QQuickItem* parent = nullptr);

    const QStringList& actionNames() const { return m_actionNames; }
    void setActionNames(const QStringList& names);
    void setTabStop(bool stop);

    // Makes assistive tools use this item's interface; once per run is enough.
    static void installAccessibleFactory();

signals:
    void actionNamesChanged();
    void tabStopChanged();
    void actionTriggered(int index);

private:
    QStringList m_actionNames;
};

} // namespace vesk
