#pragma once

#include "model/DayEntry.h"
#include "views/threads/TrailList.h"
#include "views/threads/TabsPlace.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace vesk {

class Clock;
class OpenThreadID;

// A thread's tabs, folded into a small switch (the stacked icons of its tabs' apps, or
// the one place's icon and name) and unfolded into a trail list under the thread's row.
// All rows of one page share an `OpenThreadID`, so at most one list is open. The
// switch's parts (`TabsSwitch`, `TabIcons`, `TabStack`) read their texts from here.
class ThreadTabs final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(bool spelled READ spelled CONSTANT)
    Q_PROPERTY(bool hero READ hero CONSTANT)
    Q_PROPERTY(double indent READ indent CONSTANT)
    Q_PROPERTY(vesk::TrailList* trail READ trail CONSTANT)
    Q_PROPERTY(bool isUnfolded READ isUnfolded NOTIFY changed)
    Q_PROPERTY(bool hasIcons READ hasIcons NOTIFY changed)
    Q_PROPERTY(bool single READ single NOTIFY changed)
    Q_PROPERTY(QString singleLabel READ singleLabel NOTIFY changed)
    Q_PROPERTY(QString singleBundleID READ singleBundleID NOTIFY changed)
    Q_PROPERTY(QString singleTooltip READ singleTooltip NOTIFY changed)
    Q_PROPERTY(QString singleAccessibleName READ singleAccessibleName NOTIFY changed)
    Q_PROPERTY(QStringList iconBundleIDs READ iconBundleIDs NOTIFY changed)
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)
    Q_PROPERTY(QString spelledNames READ spelledNames NOTIFY changed)
    Q_PROPERTY(QString spelledMore READ spelledMore NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QString accessibleHint READ accessibleHint NOTIFY changed)

public:
    using Open = std::function<void(const WorkThread::Location&)>;

    ThreadTabs(QString id, bool spelled, TabsPlace place, OpenThreadID& openID, const Clock& clock,
        QObject* parent = nullptr);

    // Opens one place (the caller routes it to the place opener).
    Open open;

    // The thread's tabs, newest first; never sorted here.
    void setEntries(const QList<DayEntry>& entries);
    const QList<DayEntry>& entries() const { return m_entries; }

    QString id() const { return m_id; }
    bool spelled() const { return m_spelled; }
    bool hero() const { return m_place.isHero(); }
    double indent() const { return m_place.indent(); }
    TrailList* trail() const { return m_trail; }

    bool isUnfolded() const;
    bool hasIcons() const { return !m_entries.isEmpty(); }
    bool single() const { return singlePlace(m_entries).has_value(); }
    QString singleLabel() const;
    QString singleBundleID() const;
    QString singleTooltip() const;
    QString singleAccessibleName() const;
    QStringList iconBundleIDs() const;
    QString moreText() const;
    QString spelledNames() const;
    QString spelledMore() const;
    QString tooltip() const;
    QString accessibleName() const { return countText(m_entries.size()); }
    QString accessibleHint() const { return stackHint(isUnfolded()); }

    // The one place of the entries: the first entry when every entry has the same tab
    // key; nothing for no entries or two places or more.
    static std::optional<DayEntry> singlePlace(const QList<DayEntry>& entries);
    static bool isUnfolded(const QString& id, const QString& openID, const QList<DayEntry>& entries);
    // "1 tab", else the count and " tabs".
    static QString countText(qsizetype count);
    // What the stacked icons draw: the icons shown, the count of the rest ("+2"), and
    // when spelled the first two names ("a · b") and the count of the other names.
    struct StackLook {
        QStringList bundleIDs;
        QString more;
        QString names;
        QString namesMore;
    };
    static StackLook stackLook(const QStringList& bundleIDs, const QStringList& names, bool spelled);
    static QString stackTooltip(bool isOpen, const QStringList& labels);
    static QString stackHint(bool isOpen);

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void openSingle();

signals:
    void changed();

private:
    QStringList labels() const;
    StackLook look() const;
    void update();

    QString m_id;
    bool m_spelled;
    TabsPlace m_place;
    QPointer<OpenThreadID> m_openID;
    QList<DayEntry> m_entries;
    TrailList* m_trail;
    bool m_wasUnfolded = false;
};

} // namespace vesk
