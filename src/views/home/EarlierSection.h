#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace vesk {

class Clock;
class HomeRowList;
class HomeRows;
class OpenThreadID;
class RestingFold;
class ThreadStore;

// The home tab's "Earlier" section: the open threads not touched today, newest
// activity first, those still in play on top and the resting ones folded away under
// the resting fold. The fold's open flag belongs to the page; the section reads and
// flips it through closures.
class EarlierSection final : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("views/home/HomeRowList.h")
    Q_MOC_INCLUDE("views/threads/RestingFold.h")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(bool showsRule READ showsRule NOTIFY changed)
    Q_PROPERTY(bool showsFold READ showsFold NOTIFY changed)
    Q_PROPERTY(vesk::RestingFold* fold READ fold CONSTANT)
    Q_PROPERTY(vesk::HomeRowList* activeRows READ activeRows CONSTANT)
    Q_PROPERTY(vesk::HomeRowList* restingRows READ restingRows CONSTANT)

public:
    // The section's threads, sorted and split, each part keeping the sorted order.
    struct Split {
        QList<WorkThread> active;
        QList<WorkThread> resting;
    };

    EarlierSection(ThreadStore& threads, OpenThreadID& openTabs, const Clock& clock, std::function<bool()> showResting,
        std::function<void(bool)> setShowResting, QObject* parent = nullptr);

    static QString title() { return QStringLiteral("Earlier"); }
    QString caption() const { return captionText(m_split.active.size()).value_or(QString()); }
    bool showsRule() const { return !m_split.active.isEmpty() && !m_split.resting.isEmpty(); }
    bool showsFold() const { return !m_split.resting.isEmpty(); }
    RestingFold* fold() const { return m_fold; }
    HomeRowList* activeRows() const { return m_active; }
    // Empty while the fold is closed, except while it still closes: the rows stay until
    // the view says they have folded away (`restingFolded`), so they move with the fold.
    HomeRowList* restingRows() const { return m_resting; }
    const Split& split() const { return m_split; }

    // Redraws from the section's threads (open or settling, not among today's), the
    // resting ids and the rows' inputs (whose recent entries give the order).
    void update(const QList<WorkThread>& threads, const QSet<QString>& restingIDs, const HomeRows& rows);
    // The page changed the fold's flag by itself.
    void refresh();
    // The view's resting rows have folded away: the list empties.
    Q_INVOKABLE void restingFolded();

    // Last activity newest first (a thread without any sorts as the distant past, ties
    // keep the given order), then split by the resting ids.
    static Split sortAndSplit(const QList<WorkThread>& threads, const QSet<QString>& restingIDs,
                              const QHash<QString, QList<DayEntry>>& recentEntries);
    // "3 open" (the locale's number) while threads are in play; nothing otherwise.
    static std::optional<QString> captionText(qsizetype activeCount);

signals:
    void changed();

private:
    void syncResting();

    RestingFold* m_fold;
    HomeRowList* m_active;
    HomeRowList* m_resting;
    std::function<bool()> m_showResting;
    Split m_split;
    std::function<void()> m_resyncResting;
    bool m_wasOpen = false;
    // The fold closed with a motion that has not ended yet.
    bool m_closing = false;
};

} // namespace vesk
