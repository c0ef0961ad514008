#pragma once

#include "model/DayEntry.h"
#include "model/History.h"
#include "model/WorkThread.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vesk {

// The Home tab's decisions over plain values: which threads go into which block, in
// which order. Every function reads one snapshot (the threads as stored, today's
// thread days, the page's flags) and an id → position index built once per refresh,
// so no block searches the thread list again.
class HomeTabLists {
public:
    // The position of the first thread with each id, in stored order.
    using Index = QHash<QString, qsizetype>;
    static Index indexOf(const QList<WorkThread>& threads);
    static const WorkThread* find(const QList<WorkThread>& threads, const Index& index, const QString& id);

    // No thread is "open" and at least one is "closed" or "dropped".
    static bool allClosed(const QList<WorkThread>& threads);
    static bool isClosed(const WorkThread& thread);

    // Today's thread days of threads still in the store and not removed, in the given
    // order (most time first).
    static QList<History::ThreadDay> todayThreadDays(const QList<History::ThreadDay>& days,
        const QList<WorkThread>& threads, const Index& index);

    // True when `a`'s thread closed later than `b`'s; a missing thread or closing time
    // counts as the distant past.
    static bool closedNewestFirst(const History::ThreadDay& a, const History::ThreadDay& b,
        const QList<WorkThread>& threads, const Index& index);

    // The three lists of the Today section.
    struct TodayLists {
        QList<History::ThreadDay> all;   // every thread day of today
        QList<History::ThreadDay> shown; // the rows: open ones (7 while folded and 8 or more), then closed
        QList<History::ThreadDay> open;  // every open (or settling) day
    };
    static constexpr int todayFoldAt = 8;
    static constexpr int todayFoldedRows = 7;
    static TodayLists todayLists(const QList<History::ThreadDay>& days, const QList<WorkThread>& threads,
        const Index& index, const QSet<QString>& settling, bool showAllToday);

    // Open (or settling) threads in stored order that have no thread day today.
    static QList<WorkThread> earlierThreads(const QList<WorkThread>& threads, const QSet<QString>& settling,
        const QList<History::ThreadDay>& todayDays);

    // The "Closed" section: the threads it lists and how many closed this calendar
    // month (local time), in the one closed order the all-closed block uses too.
    struct ClosedSection {
        QList<WorkThread> threads;
        int thisMonth = 0;
        QString smallText; // "4 this month"
    };
    static constexpr int allClosedBlockRows = 3;
    static std::optional<ClosedSection> closedHomeSection(const QList<WorkThread>& threads, bool allClosed,
        const QList<History::ThreadDay>& todayDays, const QDateTime& now);

    // The "Not in a thread yet" block under Today: up to five of today's places outside
    // any thread, only on a day that has thread days.
    static QList<DayEntry> notedTodayBlock(const QList<DayEntry>& todayEntries, bool hasThreadDays);

    // A thread started by name: the trimmed name, or none when nothing is left of it.
    static std::optional<QString> trimmedName(const QString& typed);
    static WorkThread namedThread(const QString& name, const QString& id);

    // The first-run page's headline.
    static QString firstRunHeadline(bool showsNoAccess, bool paused, bool offHours);
    // The day-end foot under the Today list: while the day is closed, or near the stop
    // time with open threads.
    static bool dayEndShown(bool dayClosed, bool nearStopTime, bool hasOpenThreads);
    // "Pick up in <app>", "Pick up"; none when the hero's tabs are the way back or there
    // is no last place.
    static std::optional<QString> pickUpLabel(const WorkThread& thread, bool hasRecentEntries,
        const std::optional<QString>& bundleID);
};

} // namespace vesk
