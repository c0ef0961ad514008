#pragma once

#include "model/ClaudeLogLine.h"
#include "model/DayEntry.h"
#include "model/DayFile.h"
#include "model/SeenEntry.h"
#include "model/WorkThread.h"

#include <QHash>
#include <QList>
#include <QString>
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

// One day's file. Days before today are decoded once and kept until clearDayCache();
// today's file is always read from disk. A file that does not load gives nothing and
// is tried again on the next call.
std::optional<DayFile> loadDay(const Runtime& runtime, const QString& day);
// Empties the cache of decoded past days (under its lock).
void clearDayCache();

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
