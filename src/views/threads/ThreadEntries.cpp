/*
 * Works out what a thread shows from its day entries: the list itself, the time of last activity
 * and the start of the latest stretch of work. When there are no entries, the first two fall back
 * on what the thread itself stores, while stretchStart gives none.
 */
#include "model/DayEntry.h"
#include "model/WorkThread.h"

namespace vesk {

namespace {

// A break longer than this ends a stretch.
constexpr qint64 stretchBreakSeconds = 300;

bool inThread(const DayEntry& entry, const QString& id)
{
    return entry.match.kind == Match::Kind::thread && entry.match.threadID && *entry.match.threadID == id;
}

} // namespace

QList<DayEntry> WorkThread::threadEntries(const QList<DayEntry>& entries) const
{
    if (!entries.isEmpty() || !lastLocation)
        return entries;
    // A thread without entries of the day still shows its last place.
    DayEntry e;
    e.start = lastLocation->at;
    e.app = lastLocation->app;
    e.bundleID = lastLocation->bundleID.value_or(QString());
    e.title = lastLocation->title;
    e.url = lastLocation->url;
    e.match.kind = Match::Kind::thread;
    e.match.threadID = id;
    e.match.label = Match::Label::seen;
    e.match.confidence = 1.0;
    e.match.how = QStringLiteral("rule");
    return {e};
}

std::optional<QDateTime> WorkThread::lastActivity(const QList<DayEntry>& entries) const
{
    if (entries.isEmpty())
        return lastTouched;
    std::optional<QDateTime> latest;
    for (const DayEntry& e : entries) {
        // An entry without an end counts by its start. The latest time is searched for over the
        // whole list, so the order of entries does not matter here.
        const QDateTime t = e.end.value_or(e.start);
        if (!latest || t > *latest)
            latest = t;
    }
    return latest;
}

std::optional<QDateTime> WorkThread::stretchStart(const QList<DayEntry>& entries) const
{
    std::optional<QDateTime> result;
    // Walks from the back, so the entries must be in time order with the newest last. An entry of
    // another thread ends the stretch.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (!inThread(*it, id))
            break;
        // If the newer entry starts at 10:04 and this one ended at 10:00, the gap of 240 seconds
        // continues the stretch; a start at 10:06 gives 360 and ends it. An entry without an end
        // is joined without this test.
        if (result && it->end && it->end->secsTo(*result) > stretchBreakSeconds)
            break;
        // The newer entry's start is the result so far.
        result = it->start;
    }
    return result;
}

} // namespace vesk
