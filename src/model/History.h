#pragma once

#include "model/ClaudeLogLine.h"
#include "model/DayEntry.h"
#include "model/DayFile.h"
#include "model/SeenEntry.h"
#include "model/WorkThread.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vesk {

class AppState;
class Runtime;

// Read-only views over what other parts write: the day files, the seen log and the
// request log. Nothing here writes a file. Every reader treats a missing or
// undecodable file as empty and skips a line that does not decode.
namespace History {

// Per-thread totals of one day.
struct ThreadDay {
    QString threadID;
    qint64 seconds = 0;
    QList<QString> apps; // in first-seen order
    std::optional<DayEntry> last;
};

// The summary of the current month.
struct Month {
    qint64 places = 0;
    qint64 pickUps = 0;
    qint64 threadsClosed = 0;
    qint64 eveningsClosed = 0;
    QString name;

    bool operator==(const Month&) const = default;
};

// One app of the seen logs.
struct AppSeen {
    QString id; // the bundle id
    QString name;
    qint64 seconds = 0;

    bool operator==(const AppSeen&) const = default;
};

using PlacesByThread = QHash<QString, QList<DayEntry>>;

// The day keys of the last n days, today's first.
QList<QString> dayNames(const Runtime& runtime, int n);

// How many days, today's included, the readers look back over at most; only past days
// among them are kept decoded.
inline constexpr int kKeptDays = 14;

// One day's file. Days before today and within the last kKeptDays are decoded once and
// kept until their files change (dropDay) or clearDayCache(); an older day is read from
// disk and not kept, and so is today's file. A file that does not load gives nothing and
// is tried again on the next call.
std::optional<DayFile> loadDay(const Runtime& runtime, const QString& day);
// A day's file with each thread's time that day (threadDays of its entries). A past day
// kept by loadDay keeps these times too, worked out again only when its seen log
// changed; `version` then names what is kept, and changes whenever any of it is read
// again, so a reader may keep what it derives from the day while the version stays.
// Version 0: nothing is kept (today, an older day, a file that does not load).
struct DayWithTimes {
    std::optional<DayFile> file;
    QList<ThreadDay> threads; // most time first
    quint64 version = 0;
};
DayWithTimes loadDayWithTimes(const Runtime& runtime, const QString& day);

// Forgets what is kept of one day: its decoded file and what was read from its seen log.
// Every writer of a past day's files calls it after the write.
void dropDay(const Runtime& runtime, const QString& day);
// Empties every cache of past days (under their locks), then runs each function given
// to onClearDayCache, so that what readers derived from those days goes too.
void clearDayCache();
// Registers a reader's own emptying, run by every later clearDayCache.
void onClearDayCache(std::function<void()> clear);
// The oldest day key whose day is kept decoded: that of kKeptDays - 1 days ago.
QString oldestKeptDay(const Runtime& runtime);

QList<SeenEntry> readSeen(const Runtime& runtime, const QString& day);
QList<ClaudeLogLine> readApiLog(const Runtime& runtime, const QString& day);

// The newest distinct places of each thread, newest first: today and the most recent
// earlier day (within the last week) that has entries.
PlacesByThread recentPlaces(const Runtime& runtime, int perThread);
// The same with today's entries as the caller holds them in memory.
PlacesByThread recentPlaces(const Runtime& runtime, int perThread, const std::optional<QList<DayEntry>>& todayEntries);
// The newest distinct places of each thread over the last `days` days, titles cleaned.
PlacesByThread recentTitles(const Runtime& runtime, int days, int perThread);
// The same with today's entries as the caller holds them in memory (the day log's),
// instead of reading today's file again.
PlacesByThread recentTitles(const Runtime& runtime, int days, int perThread,
                            const std::optional<QList<DayEntry>>& todayEntries);
// Time, apps and last entry of each thread on one day, most time first.
QList<ThreadDay> threadDays(const Runtime& runtime, const QString& day,
                            const std::optional<QList<DayEntry>>& entries);
// The apps of the seen logs of the last n days, most time first.
QList<AppSeen> appsSeen(const Runtime& runtime, int days);
Month month(const Runtime& runtime, const QList<WorkThread>& threads, const AppState& state);

} // namespace History
} // namespace vesk
