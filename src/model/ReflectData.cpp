/*
 * Works out the look back from thread records, pick-up counts and what was read of each day. Each
 * day is first reduced to a digest of times, tabs and a place count, and the builder then joins
 * the digests with the threads, so callers may supply either raw days or digests they kept. One
 * pass over the days fills both the day rows and the running week totals, and the week summary is
 * made from those totals afterwards. Day keys follow the 04:00 day, while the week itself begins
 * at Monday's midnight.
 */
#include "model/ReflectData.h"

#include "model/DayKey.h"

#include <QHash>
#include <QLocale>
#include <QTime>

namespace vesk {

namespace {

// Distinct places among the entries that went through sorting; an entry with neither
// title nor address is no place.
qint64 sortedPlaceCount(const QList<DayEntry>& entries)
{
    QSet<QString> places;
    for (const DayEntry& e : entries) {
        const QString& how = e.match.how;
        // Entries with these four outcomes are left out of the count; an entry without a thread
        // still counts if its outcome is another one.
        if (how == QLatin1String("personal") || how == QLatin1String("none") || how == QLatin1String("off")
            || how == QLatin1String("signedOut"))
            continue;
        if (!e.title && !e.url)
            continue;
        // The address matters only when there is no title: two addresses under one title in the
        // same app are one place, and the same title in two apps is two.
        places.insert(e.bundleID + QLatin1Char('|') + e.title.value_or(e.url.value_or(QString())));
    }
    return places.size();
}

// Each thread's entries of one day, newest first, keeping the newest of each place (the
// app and the title, else the address): one walk over the day instead of one per thread.
QHash<QString, QList<DayEntry>> tabsByThread(const QList<DayEntry>& entries)
{
    QHash<QString, QList<DayEntry>> out;
    QSet<QString> seen; // thread id and place, one set for the whole day
    // The list is taken to run oldest first, so walking it backwards meets the newest entry of
    // each place first, and later matches are skipped as older.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (!it->match.threadID)
            continue;
        const QString& id = *it->match.threadID;
        // The conditional yields a temporary, whose life the reference extends to the end of the
        // loop body. With neither title nor address it is empty, so such entries of one app and
        // thread collapse into one.
        const QString& detail = it->title ? *it->title : it->url ? *it->url : QString();
        QString key;
        key.reserve(id.size() + it->bundleID.size() + detail.size() + 2);
        // The thread id is part of the key, so a place used under two threads is kept once for
        // each.
        key.append(id).append(QLatin1Char('\n')).append(it->bundleID).append(QLatin1Char('|')).append(detail);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out[id].append(*it);
    }
    return out;
}

QString weekdayText(const QDate& date)
{
    return QLocale().toString(date, QStringLiteral("dddd"));
}

} // namespace

std::optional<QDate> ReflectData::parseDayKey(const QString& dayKey)
{
    // The C locale keeps parsing and the round trip below independent of the user's language and
    // digits.
    const QLocale posix = QLocale::c();
    const QDate date = posix.toDate(dayKey, QStringLiteral("yyyy-MM-dd"));
    // Only the exact form counts: "2026-3-9" or trailing text is no day key.
    if (!date.isValid() || posix.toString(date, QStringLiteral("yyyy-MM-dd")) != dayKey)
        return std::nullopt;
    return date;
}

QDateTime ReflectData::weekStart(const QDateTime& now)
{
    const QDate day = dayDate(now);
    if (!day.isValid())
        return now;
    // Qt numbers Monday 1 and Sunday 7. At 02:00 on Monday 9 March 2026 the 04:00 day is still
    // Sunday 8 March, so 1 - 7 steps back six days to Monday 2 March.
    const QDateTime start(day.addDays(1 - day.dayOfWeek()), QTime(0, 0), Qt::LocalTime);
    return start.isValid() ? start : now;
}

QList<DayEntry> ReflectData::threadTabs(const QString& threadID, const QList<DayEntry>& entries)
{
    // Groups the whole day to pick out one thread; for many threads, group once as `digest` does.
    // An unknown id gives an empty list.
    return tabsByThread(entries).value(threadID);
}

bool ReflectData::closedOn(const WorkThread& thread, const QString& dayKey)
{
    return thread.isClosed() && thread.closedAt && vesk::dayKey(*thread.closedAt) == dayKey;
}

QString ReflectData::dayTitle(const QString& key, const QDateTime& now)
{
    if (key == dayKey(now))
        return QStringLiteral("Today");
    const auto date = parseDayKey(key);
    if (!date)
        return key;
    // Stepping a calendar day in local time keeps the time of day across a clock change. At 02:00
    // on 10 March today's key is 9 March, and this gives 8 March.
    if (key == dayKey(now.toLocalTime().addDays(-1)))
        return QStringLiteral("Yesterday");
    return QLocale().toString(*date, QStringLiteral("dddd d MMMM"));
}

std::optional<QString> ReflectData::weekdayName(const QString& key, const QDateTime& now)
{
    // Relies on the exact words `dayTitle` returns, so the two must change together.
    const QString title = dayTitle(key, now);
    if (title != QLatin1String("Today") && title != QLatin1String("Yesterday"))
        return std::nullopt;
    const auto date = parseDayKey(key);
    if (!date)
        return std::nullopt;
    return weekdayText(*date);
}

QMap<QString, int> ReflectData::weekPickUps(const QMap<QString, int>& pickUps, const QSet<QString>& weekNames)
{
    QMap<QString, int> out;
    for (auto it = pickUps.constBegin(); it != pickUps.constEnd(); ++it)
        if (weekNames.contains(it.key()))
            out.insert(it.key(), it.value());
    return out;
}

ReflectData::DayDigest ReflectData::digest(const DayRead& read)
{
    DayDigest out;
    out.threadDays = read.threadDays;
    // A day without readable entries still keeps its thread times; its tabs stay empty and its
    // place count 0.
    if (!read.entries)
        return out;
    // Tabs are looked up only for threads with time on the day, so without times the grouping
    // would go unused.
    if (!read.threadDays.isEmpty())
        out.tabs = tabsByThread(*read.entries);
    out.sortedPlaces = sortedPlaceCount(*read.entries);
    return out;
}

ReflectData ReflectData::build(const QList<WorkThread>& threads, const QMap<QString, int>& pickUps,
                               const QDateTime& now, const QList<QString>& dayNames, const DayReader& readDay)
{
    // An empty reader function makes each day an empty one. Capturing by reference is enough
    // because the digest reader is used only during this call.
    return buildFromDigests(threads, pickUps, now, dayNames,
                            [&readDay](const QString& key) { return digest(readDay ? readDay(key) : DayRead{}); });
}

ReflectData ReflectData::buildFromDigests(const QList<WorkThread>& threads, const QMap<QString, int>& pickUps,
                                          const QDateTime& now, const QList<QString>& dayNames,
                                          const DigestReader& readDigest)
{
    ReflectData data;

    // `live`, `closedKey` and `startedKey` share one index, so each thread kept must append to all
    // three.
    QList<WorkThread> live;
    QHash<QString, qsizetype> liveIndex; // the first live thread of each id
    // The day keys of each live thread's close (when closed) and start by the program,
    // worked out once rather than on every day.
    QList<std::optional<QString>> closedKey;
    QList<std::optional<QString>> startedKey;
    for (const WorkThread& t : threads) {
        if (t.isDismissed())
            continue;
        live.append(t);
        closedKey.append(t.isClosed() && t.closedAt ? std::optional<QString>(dayKey(*t.closedAt)) : std::nullopt);
        startedKey.append(t.startedByTolm ? std::optional<QString>(dayKey(*t.startedByTolm)) : std::nullopt);
        if (!liveIndex.contains(t.id))
            liveIndex.insert(t.id, live.size() - 1);
    }

    const QDateTime start = weekStart(now);
    const auto inThisWeek = [&start](const QString& key) {
        // A key that does not parse belongs to no week. Monday's own key gives exactly `start` and
        // counts.
        const auto date = parseDayKey(key);
        return date && QDateTime(*date, QTime(0, 0), Qt::LocalTime) >= start;
    };

    QSet<QString> weekThreads;
    qint64 weekSeconds = 0;
    qint64 weekTabs = 0;
    QHash<QString, qint64> weekTotals;

    for (const QString& key : dayNames) {
        const bool thisWeek = inThisWeek(key);
        // Added even when the day ends up with no rows, because the pick-up sum and the span go by
        // these names.
        if (thisWeek)
            data.weekNames.insert(key);

        const DayDigest read = readDigest ? readDigest(key) : DayDigest{};
        const QHash<QString, QList<DayEntry>>& tabs = read.tabs;

        QList<Row> rows;
        rows.reserve(read.threadDays.size());
        QSet<QString> withRow;
        for (const ThreadTime& td : read.threadDays) {
            // Time of a dismissed or unknown thread gets no row and adds nothing to the week's
            // threads or seconds.
            const auto at = liveIndex.constFind(td.threadID);
            if (at == liveIndex.constEnd())
                continue;
            const WorkThread& thread = live[*at];
            Row row;
            row.thread = thread;
            row.tabs = tabs.value(thread.id);
            row.seconds = td.seconds;
            // An empty optional never equals a key, so an open thread is not marked closed.
            row.closed = closedKey[*at] == key;
            row.new_ = startedKey[*at] == key;
            if (thisWeek) {
                // The set counts a thread once however many days it was worked on, while its
                // seconds add up: 600 on Monday and 300 on Tuesday make one thread with 900.
                weekThreads.insert(thread.id);
                weekSeconds += row.seconds;
                weekTotals[thread.id] += row.seconds;
            }
            withRow.insert(thread.id);
            rows.append(std::move(row));
        }
        if (thisWeek)
            weekTabs += read.sortedPlaces;

        // Threads closed this day without time on it still get a line, after the others.
        for (qsizetype i = 0; i < live.size(); ++i) {
            const WorkThread& thread = live[i];
            // `withRow` keeps a thread that already has a line, or a second record with the same
            // id, from getting another.
            if (closedKey[i] != key || withRow.contains(thread.id))
                continue;
            Row row;
            row.thread = thread;
            row.closed = true;
            withRow.insert(thread.id);
            rows.append(std::move(row));
        }

        if (!rows.isEmpty())
            data.days.append(Day{key, dayTitle(key, now), weekdayName(key, now), std::move(rows)});
    }

    // Without thread time this week there is no summary, even if threads were closed or picked up;
    // `weekNames` stays filled.
    if (weekThreads.isEmpty())
        return data;

    Week week;
    week.threads = weekThreads.size();
    week.seconds = weekSeconds;
    week.tabs = weekTabs;
    // A close counts from the week's start, Monday 00:00: one at 01:30 on a Monday is
    // this week's, though its day row stands under the Sunday before.
    for (const WorkThread& t : threads)
        if (t.isClosed() && t.closedAt && *t.closedAt >= start)
            ++week.closed;
    const QMap<QString, int> counted = weekPickUps(pickUps, data.weekNames);
    for (int n : counted)
        week.pickUps += n;

    // Of equal totals, the thread that comes first in the thread list is named.
    const WorkThread* most = nullptr;
    qint64 mostSeconds = 0;
    for (const WorkThread& t : live) {
        const auto total = weekTotals.constFind(t.id);
        if (total == weekTotals.constEnd())
            continue;
        // The first thread with a total is taken even at 0 seconds; after that only a strictly
        // larger total replaces it.
        if (!most || *total > mostSeconds) {
            most = &t;
            mostSeconds = *total;
        }
    }
    if (most)
        week.most = most->title;

    const QString first = weekdayText(start.toLocalTime().date());
    const QString last = weekdayText(dayDate(now));
    // The wording goes by how many of the window's keys fall in this week: with four of them on a
    // Thursday it reads "Monday to Thursday", and with one it is just the current day's name.
    const qsizetype n = data.weekNames.size();
    if (n <= 1)
        week.span = last;
    else if (n == 2)
        week.span = first + QStringLiteral(" and ") + last;
    else
        week.span = first + QStringLiteral(" to ") + last;

    data.week = std::move(week);
    return data;
}

} // namespace vesk
