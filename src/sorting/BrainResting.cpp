/*
 * Finds the open threads whose last activity lies exactly two workdays back, by the caller's list
 * of workdays. Threads with an entry in today's log are dropped first; for the others the latest
 * recent entry, or failing that the thread's own last touch, gives the time, and a later reopening
 * overrides it. The overload without titles fetches the recent entries and hands them to the one
 * that does the work.
 */
#include "sorting/Brain.h"

#include "model/History.h"
#include "model/LocalCalendar.h"
#include "model/ThreadStore.h"
#include "model/WorkdaysBetween.h"

namespace vesk {

QSet<QString> Brain::restingIDs(const QList<int>& workdays, const QDateTime& now) const
{
    return restingIDs(workdays, now, History::recentTitles(m_runtime, 14, 12));
}

QSet<QString> Brain::restingIDs(const QList<int>& workdays, const QDateTime& now,
                                const QHash<QString, QList<DayEntry>>& recent) const
{
    QSet<QString> today;
    if (const auto file = m_dayLog.todayFile()) {
        for (const DayEntry& e : file->entries)
            if (e.isThreadEntry())
                today.insert(*e.match.threadID);
    }
    // The zone is read once for the whole list, and the threads are read in place.
    const LocalCalendar calendar(now);
    const QDate nowDay = calendar.dayDate(now);
    QSet<QString> resting;
    for (const WorkThread& thread : m_threads.threads()) {
        if (today.contains(thread.id) || !thread.isOpen())
            continue;
        std::optional<QDateTime> last;
        const auto entries = recent.constFind(thread.id);
        if (entries != recent.constEnd() && !entries->isEmpty()) {
            for (const DayEntry& e : *entries) {
                // An entry without an end counts by its start.
                const QDateTime at = e.end.value_or(e.start);
                if (!last || at > *last)
                    last = at;
            }
        } else {
            last = thread.lastTouched;
        }
        // With neither an entry nor a touch time there is nothing to count from, so the thread
        // never rests.
        if (!last)
            continue;
        if (thread.reopenedAt && *thread.reopenedAt >= *last)
            last = thread.reopenedAt;
        // Equality, not a minimum: a thread at 1 or at 3 is left out.
        if (workdaysBetween(calendar.dayDate(*last), workdays, nowDay) == 2)
            resting.insert(thread.id);
    }
    return resting;
}

QSet<QString> Brain::restingThreadIDs(const QList<int>& workdays, const QDateTime& now) const
{
    return restingIDs(workdays, now);
}

} // namespace vesk
