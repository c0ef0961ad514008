/*
 * Chooses the thread to offer for picking work up again and answers related questions about
 * today's work. resumeChoice asks recentlyLeftThread first, then tries threadsTouchedToday and the
 * caller's two candidates, and at last searches the open threads for the latest touched.
 * lastPlaceBundleID finds the app behind a thread's last location. The methods read the thread
 * store, the day log and the current sighting without changing them.
 */
#include "sorting/Brain.h"

#include "model/LocalCalendar.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "sorting/Matcher.h"

#include <algorithm>

namespace vesk {

std::optional<QString> Brain::recentlyLeftThread() const
{
    if (isPaused())
        return std::nullopt;
    // The thread in front counts as just left, with no time limit.
    if (m_current && m_current->kind == Match::Kind::thread)
        return m_current->threadID;
    if (m_currentSighting)
        return std::nullopt; // in front, but in no thread
    if (!m_outside)
        return std::nullopt;
    // Strictly less: at exactly recentSpan seconds the thread no longer counts.
    if (m_outside->left.secsTo(m_runtime.now()) < recentSpan)
        return m_outside->threadID;
    return std::nullopt;
}

std::optional<Brain::ResumeChoice> Brain::resumeChoice(const std::optional<QString>& todayThread,
                                                       const std::optional<QString>& yesterdayStart) const
{
    if (const auto left = recentlyLeftThread()) {
        const auto thread = m_threads.threadWithID(left);
        // This branch asks for no last location, unlike the two below, and is the only one that
        // sets the flag to true.
        if (thread && thread->isOpen())
            return ResumeChoice{*thread, true};
    }

    // The order is the priority; a closed thread, or one without a last location, passes the turn
    // to the next.
    for (const auto& id : {threadsTouchedToday(), todayThread, yesterdayStart}) {
        if (!id)
            continue;
        const auto thread = m_threads.threadWithID(id);
        if (thread && thread->isOpen() && thread->lastLocation)
            return ResumeChoice{*thread, false};
    }

    const WorkThread* best = nullptr;
    for (const WorkThread& t : m_threads.threads()) {
        if (!t.isOpen() || !t.lastLocation)
            continue;
        // Feed pages are skipped in this last search only; a thread picked above may have one as
        // its location.
        if (t.lastLocation->url && Matcher::isFeedPage(*t.lastLocation->url))
            continue;
        // The first candidate stands even without a touch time; a dated thread then replaces an
        // undated one, and equal times keep the one earlier in the list.
        if (!best)
            best = &t;
        else if (t.lastTouched && (!best->lastTouched || *t.lastTouched > *best->lastTouched))
            best = &t;
    }
    if (!best)
        return std::nullopt;
    return ResumeChoice{*best, false};
}

std::optional<QString> Brain::threadsTouchedToday() const
{
    // The zone is read once for the whole list, and the threads are read in place.
    const LocalCalendar calendar(m_runtime.now());
    const QDate today = calendar.dayDate(calendar.now());
    const WorkThread* best = nullptr;
    for (const WorkThread& t : m_threads.threads()) {
        // lastTouched is tested here, so the comparison below may dereference it for both threads.
        if (!t.isOpen() || !t.lastLocation || !t.lastTouched || calendar.dayDate(*t.lastTouched) != today)
            continue;
        if (!best || *t.lastTouched > *best->lastTouched)
            best = &t;
    }
    return best ? std::optional<QString>(best->id) : std::nullopt;
}

bool Brain::touchedToday() const
{
    const auto file = m_dayLog.todayFile();
    if (!file)
        return false;
    return std::any_of(file->entries.cbegin(), file->entries.cend(), [](const DayEntry& e) {
        return e.match.kind == Match::Kind::thread && e.match.threadID;
    });
}

std::optional<QString> Brain::lastPlaceBundleID(const WorkThread& thread) const
{
    if (!thread.lastLocation)
        return std::nullopt;
    const WorkThread::Location& last = *thread.lastLocation;
    // Three sources in turn: the stored id, the newest log entry with the same app name, then a
    // running app of that name.
    if (last.bundleID)
        return last.bundleID;
    const QList<DayEntry>& entries = m_dayLog.day().entries;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->app == last.app)
            return it->bundleID;
    }
    if (m_runningApps) {
        for (const RunningApp& app : m_runningApps()) {
            if (app.name == last.app)
                return app.bundleID;
        }
    }
    return std::nullopt;
}

} // namespace vesk
