/*
 * Sorts a snapshot of threads and thread days into the blocks of the Home tab, and settles its
 * small choices of text. The caller builds one Index with indexOf() and hands it, with the same
 * thread list, to the functions that look threads up by id. todayThreadDays() filters first, and
 * its result feeds todayLists(), earlierThreads() and closedHomeSection(), so a thread listed
 * under Today is left out of the other two. Nothing here keeps state or writes to a store.
 */
#include "views/home/HomeTabLists.h"

#include "model/LocalCalendar.h"
#include "views/cards/DayPlaces.h"
#include "texts/PlaceTexts.h"

#include <QLocale>

#include <algorithm>

namespace vesk {

namespace {

const QString kOpen = QStringLiteral("open");

// A thread that is missing and one without a closing time both give nullopt, so the comparison
// below treats them alike.
std::optional<QDateTime> closedTime(const QList<WorkThread>& threads, const HomeTabLists::Index& index, const QString& id)
{
    const WorkThread* t = HomeTabLists::find(threads, index, id);
    return t ? t->closedAt : std::nullopt;
}

} // namespace

HomeTabLists::Index HomeTabLists::indexOf(const QList<WorkThread>& threads)
{
    Index index;
    index.reserve(threads.size());
    // The first thread with an id wins, as a search in stored order would find it.
    for (qsizetype i = threads.size() - 1; i >= 0; --i)
        index.insert(threads[i].id, i);
    return index;
}

// The result points into `threads`, so it holds only while that list lives unchanged. The index
// must come from the same list, since its positions are used without a range check.
const WorkThread* HomeTabLists::find(const QList<WorkThread>& threads, const Index& index, const QString& id)
{
    const auto it = index.constFind(id);
    return it == index.cend() ? nullptr : &threads[*it];
}

bool HomeTabLists::isClosed(const WorkThread& thread)
{
    return thread.status == QLatin1String("closed") || thread.status == QLatin1String("dropped");
}

bool HomeTabLists::allClosed(const QList<WorkThread>& threads)
{
    bool anyClosed = false;
    for (const WorkThread& t : threads) {
        if (t.status == kOpen)
            return false;
        // A status that is neither open nor closed counts for neither side: a list of "dismissed"
        // threads alone gives false, as does an empty one.
        anyClosed = anyClosed || isClosed(t);
    }
    return anyClosed;
}

QList<History::ThreadDay> HomeTabLists::todayThreadDays(const QList<History::ThreadDay>& days,
    const QList<WorkThread>& threads, const Index& index)
{
    QList<History::ThreadDay> kept;
    kept.reserve(days.size());
    for (const History::ThreadDay& day : days) {
        const WorkThread* t = find(threads, index, day.threadID);
        if (t && t->status != QLatin1String("dismissed"))
            kept.append(day);
    }
    return kept;
}

bool HomeTabLists::closedNewestFirst(const History::ThreadDay& a, const History::ThreadDay& b,
    const QList<WorkThread>& threads, const Index& index)
{
    const auto ta = closedTime(threads, index, a.threadID);
    const auto tb = closedTime(threads, index, b.threadID);
    // With both times missing, the answer is false in either direction, so the two count as equal.
    // The sort needs that consistency, and undated days end up last.
    if (!ta)
        return false;
    if (!tb)
        return true;
    return *ta > *tb;
}

HomeTabLists::TodayLists HomeTabLists::todayLists(const QList<History::ThreadDay>& days,
    const QList<WorkThread>& threads, const Index& index, const QSet<QString>& settling, bool showAllToday)
{
    TodayLists lists;
    lists.all = days;
    QList<History::ThreadDay> closed;
    for (const History::ThreadDay& day : days) {
        const WorkThread* t = find(threads, index, day.threadID);
        // A settling thread stays among the open rows although its status is already "closed", so
        // it does not jump down at once. A day whose thread is not found goes with the closed
        // ones.
        if ((t && t->status == kOpen) || settling.contains(day.threadID))
            lists.open.append(day);
        else
            closed.append(day);
    }
    // Ties keep today's order (most time first).
    std::stable_sort(closed.begin(), closed.end(), [&](const History::ThreadDay& a, const History::ThreadDay& b) {
        return closedNewestFirst(a, b, threads, index);
    });
    lists.shown = lists.open;
    // Folding cuts open rows alone. With 9 open and 2 closed days, the folded list has 7 + 2 = 9
    // rows, while `open` still holds 9. With 7 open days nothing is folded.
    if (!showAllToday && lists.open.size() >= todayFoldAt)
        lists.shown = lists.open.first(todayFoldedRows);
    lists.shown += closed;
    return lists;
}

QList<WorkThread> HomeTabLists::earlierThreads(const QList<WorkThread>& threads, const QSet<QString>& settling,
    const QList<History::ThreadDay>& todayDays)
{
    QSet<QString> today;
    today.reserve(todayDays.size());
    for (const History::ThreadDay& day : todayDays)
        today.insert(day.threadID);
    QList<WorkThread> earlier;
    for (const WorkThread& t : threads)
        if ((t.status == kOpen || settling.contains(t.id)) && !today.contains(t.id))
            earlier.append(t);
    return earlier;
}

std::optional<HomeTabLists::ClosedSection> HomeTabLists::closedHomeSection(const QList<WorkThread>& threads,
    bool allClosed, const QList<History::ThreadDay>& todayDays, const QDateTime& now)
{
    // Sorted by position, so only the threads listed are copied. The order is the same
    // stable one as the all-closed block's (closedOrder), so the two never overlap or
    // miss one.
    QList<const WorkThread*> closed;
    for (const WorkThread& t : threads)
        if (isClosed(t))
            closed.append(&t);
    std::stable_sort(closed.begin(), closed.end(), [](const WorkThread* a, const WorkThread* b) {
        // Undated threads sort last and keep their stored order among themselves.
        if (!a->closedAt)
            return false;
        if (!b->closedAt)
            return true;
        return *a->closedAt > *b->closedAt;
    });

    ClosedSection section;
    const LocalCalendar calendar(now);
    const QDate today = calendar.today();
    for (const WorkThread* t : std::as_const(closed)) {
        // A closed thread without a time is still listed below; it just cannot count towards the
        // month.
        if (!t->closedAt)
            continue;
        const QDate d = calendar.date(*t->closedAt);
        if (d.year() == today.year() && d.month() == today.month())
            ++section.thisMonth;
    }

    QSet<QString> todayIDs;
    for (const History::ThreadDay& day : todayDays)
        todayIDs.insert(day.threadID);
    // The all-closed block takes the first three, so they are skipped here before today's threads
    // are filtered out. With 5 closed threads the loop starts at the fourth; with 2 it adds none
    // and there is no section.
    const qsizetype skip = allClosed ? std::min<qsizetype>(allClosedBlockRows, closed.size()) : 0;
    for (qsizetype i = skip; i < closed.size(); ++i)
        if (!todayIDs.contains(closed[i]->id))
            section.threads.append(*closed[i]);
    if (section.threads.isEmpty())
        return std::nullopt;
    // The count covers the closed threads of this month, also those skipped above or shown under
    // Today, so it can exceed the number of rows.
    section.smallText = QLocale().toString(section.thisMonth) + QStringLiteral(" this month");
    return section;
}

QList<DayEntry> HomeTabLists::notedTodayBlock(const QList<DayEntry>& todayEntries, bool hasThreadDays)
{
    if (!hasThreadDays)
        return {};
    QList<DayEntry> places = recentNotInThread(todayEntries);
    if (places.size() > 5)
        places.resize(5);
    return places;
}

std::optional<QString> HomeTabLists::trimmedName(const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

WorkThread HomeTabLists::namedThread(const QString& name, const QString& id)
{
    WorkThread t;
    t.id = id;
    t.title = name;
    t.status = kOpen;
    t.relevance = 0.5;
    t.hints = {name.toLower()};
    t.named = true;
    t.settled = false;
    t.adopted = false;
    return t;
}

QString HomeTabLists::firstRunHeadline(bool showsNoAccess, bool paused, bool offHours)
{
    // Missing access is tested first, so it wins over a pause that holds at the same time.
    if (showsNoAccess)
        return QStringLiteral("Vesk can't see window names");
    if (paused || offHours)
        return QStringLiteral("Paused");
    return QStringLiteral("Vesk is on.");
}

bool HomeTabLists::dayEndShown(bool dayClosed, bool nearStopTime, bool hasOpenThreads)
{
    return dayClosed || (nearStopTime && hasOpenThreads);
}

std::optional<QString> HomeTabLists::pickUpLabel(const WorkThread& thread, bool hasRecentEntries,
    const std::optional<QString>& bundleID)
{
    if (hasRecentEntries || !thread.lastLocation)
        return std::nullopt;
    // An empty short name falls back to the plain label, which avoids ending on "in " with nothing
    // after it.
    const QString app = shortAppName(thread.lastLocation->app, bundleID);
    return app.isEmpty() ? QStringLiteral("Pick up") : QStringLiteral("Pick up in ") + app;
}

} // namespace vesk
