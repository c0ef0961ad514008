#include "model/ReflectReading.h"

#include "model/AppState.h"
#include "model/History.h"
#include "model/Runtime.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace vesk {

namespace {

// The digests of past days, keyed by the day file's path (two data folders in one
// process never meet), each with the version of what History keeps of that day: a
// change of the day's files gives a new version, and the digest is worked out again.
// Days leave with the two weeks that History keeps.
struct DigestCache {
    struct Day {
        QString key;
        quint64 version = 0;
        ReflectData::DayDigest digest;
    };
    QMutex lock;
    QHash<QString, Day> days;
};

DigestCache& digestCache()
{
    static DigestCache* const cache = [] {
        static DigestCache kept;
        // "Delete everything" and the like empty History's days: the digests go with them.
        History::onClearDayCache([] {
            QHash<QString, DigestCache::Day> gone; // freed outside the lock
            QMutexLocker locker(&kept.lock);
            gone.swap(kept.days);
        });
        return &kept;
    }();
    return *cache;
}

ReflectData::DayDigest readDigest(const Runtime& runtime, const QString& day)
{
    History::DayWithTimes read = History::loadDayWithTimes(runtime, day);
    const QString path = runtime.dataPath(QStringLiteral("days/") + day + QStringLiteral(".json"));
    DigestCache& cache = digestCache();
    if (read.version != 0) {
        QMutexLocker locker(&cache.lock);
        const auto it = cache.days.constFind(path);
        if (it != cache.days.constEnd() && it->version == read.version)
            return it->digest;
    }
    ReflectData::DayRead dayRead;
    if (read.file)
        dayRead.entries = std::move(read.file->entries);
    dayRead.threadDays.reserve(read.threads.size());
    for (const History::ThreadDay& td : std::as_const(read.threads))
        dayRead.threadDays.append({td.threadID, td.seconds});
    ReflectData::DayDigest digest = ReflectData::digest(dayRead);
    const QString oldest = History::oldestKeptDay(runtime);
    QList<DigestCache::Day> gone; // freed outside the lock
    QMutexLocker locker(&cache.lock);
    for (auto it = cache.days.begin(); it != cache.days.end();) {
        if (it->key < oldest) {
            gone.append(std::move(*it));
            it = cache.days.erase(it);
        } else {
            ++it;
        }
    }
    if (read.version != 0)
        cache.days.insert(path, DigestCache::Day{day, read.version, digest});
    else if (const auto it = cache.days.find(path); it != cache.days.end()) {
        gone.append(std::move(*it));
        cache.days.erase(it);
    }
    return digest;
}

} // namespace

ReflectData readReflectData(const Runtime& runtime, const QList<WorkThread>& threads, const AppState& state,
                            const std::optional<QList<DayEntry>>& todayEntries)
{
    const QList<QString> days = History::dayNames(runtime, History::kKeptDays);
    return ReflectData::buildFromDigests(
        threads, state.pickUps(), runtime.now(), days, [&](const QString& day) {
            if (!todayEntries || days.isEmpty() || day != days.first())
                return readDigest(runtime, day);
            ReflectData::DayRead read;
            read.entries = todayEntries;
            for (const History::ThreadDay& td : History::threadDays(runtime, day, todayEntries))
                read.threadDays.append({td.threadID, td.seconds});
            return ReflectData::digest(read);
        });
}

} // namespace vesk
