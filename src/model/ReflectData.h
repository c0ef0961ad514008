#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace vesk {

// The look back over the last two weeks: one line per thread worked in or closed on
// each day, and a summary of the current week (Monday first). A plain value, built on
// demand and never stored. Day keys are "yyyy-MM-dd" of the 04:00 day.
struct ReflectData {
    // One thread on one day.
    struct Row {
        WorkThread thread; // as the thread list held it at build time
        QList<DayEntry> tabs; // the day's entries of the thread, newest first, one per place
        qint64 seconds = 0;
        bool closed = false; // closed or dropped, and closed on this day
        bool new_ = false; // the program started the thread on this day

        bool operator==(const Row&) const = default;
    };

    struct Day {
        QString name; // the day key
        QString title; // "Today", "Yesterday" or e.g. "Monday 9 March"
        std::optional<QString> weekday; // the weekday name beside "Today" and "Yesterday"
        QList<Row> rows; // never empty

        bool operator==(const Day&) const = default;
    };

    struct Week {
        qint64 tabs = 0; // places sorted, summed per day
        qint64 threads = 0; // threads with time this week
        qint64 closed = 0; // threads closed since the week began
        qint64 pickUps = 0;
        qint64 seconds = 0;
        std::optional<QString> most; // the title of the thread with the most time
        QString span; // "Monday", "Monday and Tuesday", "Monday to Thursday"

        bool operator==(const Week&) const = default;
    };

    // One thread's time on one day, most time first.
    struct ThreadTime {
        QString threadID;
        qint64 seconds = 0;
    };

    // What one day of the window holds: its entries (nothing when the file is missing
    // or unreadable) and each thread's time that day, most time first.
    struct DayRead {
        std::optional<QList<DayEntry>> entries;
        QList<ThreadTime> threadDays;
    };
    using DayReader = std::function<DayRead(const QString& dayKey)>;

    // What one day gives the look back, worked out from what was read of it: each
    // thread's time (most first), each thread's tabs and the number of places sorted.
    // It stays the same while the day's files do, so a reader may keep it for a past day.
    struct DayDigest {
        QList<ThreadTime> threadDays;
        QHash<QString, QList<DayEntry>> tabs; // by thread id, as threadTabs gives them
        qint64 sortedPlaces = 0;
    };
    using DigestReader = std::function<DayDigest(const QString& dayKey)>;
    static DayDigest digest(const DayRead& read);

    QList<Day> days; // days with at least one row, newest first
    std::optional<Week> week; // nothing when no thread has time this week
    QSet<QString> weekNames; // the window's day keys that belong to this week

    bool operator==(const ReflectData&) const = default;

    // Builds the look back from every thread (whatever its status), the pick-up counts
    // per day key, the moment, the window's day keys (newest first) and a reader of
    // each day. Never fails: a day that reads as nothing is an empty day.
    static ReflectData build(const QList<WorkThread>& threads, const QMap<QString, int>& pickUps,
                             const QDateTime& now, const QList<QString>& dayNames, const DayReader& readDay);
    // The same from each day's digest.
    static ReflectData buildFromDigests(const QList<WorkThread>& threads, const QMap<QString, int>& pickUps,
                                        const QDateTime& now, const QList<QString>& dayNames,
                                        const DigestReader& readDigest);

    // The entries of one thread, newest first, keeping the newest of each place.
    static QList<DayEntry> threadTabs(const QString& threadID, const QList<DayEntry>& entries);
    // The thread is closed or dropped and was closed on the day of `dayKey`.
    static bool closedOn(const WorkThread& thread, const QString& dayKey);
    // The date of a day key; nothing when the key is not exactly "yyyy-MM-dd".
    static std::optional<QDate> parseDayKey(const QString& dayKey);
    // "Today", "Yesterday", the date as "EEEE d MMMM" in the user's locale, or the key
    // itself when it does not parse.
    static QString dayTitle(const QString& dayKey, const QDateTime& now);
    // The weekday name beside "Today" and "Yesterday"; nothing for other days.
    static std::optional<QString> weekdayName(const QString& dayKey, const QDateTime& now);
    // The pick-up counts of this week's days.
    static QMap<QString, int> weekPickUps(const QMap<QString, int>& pickUps, const QSet<QString>& weekNames);
    // Midnight at the start of the Monday of the week that holds the 04:00 day of `now`.
    static QDateTime weekStart(const QDateTime& now);
};

} // namespace vesk
