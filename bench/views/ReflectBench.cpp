// The look back over 14 days of 500 entries each with 200 threads: the pure builder
// over days already in memory, and the whole read over the data folder (day files from
// the cache, seen-log totals unchanged since the last read).
#include "BenchDay.h"
#include "model/AppState.h"
#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/SeenEntry.h"
#include "support/TestRuntime.h"
#include "model/ReflectData.h"
#include "model/ReflectReading.h"

#include <QHash>
#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

// A fixed moment, so that day keys and entries come out the same in each run.
const QDateTime kNow = test::local(2026, 5, 21, 18, 0); // a Thursday
constexpr int kDays = 14;
constexpr int kEntries = 500;
constexpr int kThreads = 200;

// Of the 200 threads the 20 whose number ends in 9 are closed. Numbers 24, 74, 124 and 174 are
// dismissed; 49, 99, 149 and 199 would be too, but closed wins.
QList<WorkThread> makeThreads()
{
    return bench::makeThreads(kNow,
        {.count = kThreads, .title = QStringLiteral("Thread number %1"), .closedOfTen = 1, .dismissedEvery = 25,
            .startedEvery = 7, .overDays = kDays});
}

// Entries start a minute apart and last 50 s, so they never overlap and leave a gap of 10 s.
QList<DayEntry> makeEntries(const QDateTime& dayStart, int day)
{
    QList<DayEntry> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        DayEntry e;
        e.start = dayStart.addSecs(i * 60);
        e.end = e.start.addSecs(50);
        e.app = QStringLiteral("Google Chrome");
        e.bundleID = QStringLiteral("com.google.Chrome");
        e.title = QStringLiteral("Quarterly numbers %1 - Google Sheets").arg(i % 80);
        e.url = QStringLiteral("docs.example.com/spreadsheets/d/%1/edit").arg(i % 80);
        // One entry in five is not work, which leaves 400 thread entries a day.
        if (i % 5 == 4) {
            e.match.kind = Match::Kind::notWork;
            e.match.how = QStringLiteral("personal");
        } else {
            e.match.kind = Match::Kind::thread;
            // 7 shares no factor with 200, so a thread comes back only after 200 entries; `day`
            // shifts the sequence. On day 1, entry 0 goes to thread-13 and entry 1 to thread-20.
            // With the not-work entries left out, a day touches 160 threads.
            e.match.threadID = QStringLiteral("thread-%1").arg((i * 7 + day * 13) % kThreads);
            e.match.how = QStringLiteral("hints");
        }
        entries.append(e);
    }
    return entries;
}

// 10:00 local time on the day `back` days before kNow.
QDateTime dayStart(int back) { return kNow.addDays(-back).addSecs(-8 * 3600); }

void BM_ReflectBuild(benchmark::State& state)
{
    const QList<WorkThread> threads = makeThreads();
    QList<QString> names;
    QHash<QString, ReflectData::DayRead> days;
    for (int d = 0; d < kDays; ++d) {
        const QString key = dayKey(kNow.toLocalTime().addDays(-d));
        names.append(key);
        ReflectData::DayRead read;
        read.entries = makeEntries(dayStart(d), d);
        // Maps a thread id to its position in threadDays, so totals add up without a search and
        // the list keeps the order of first appearance.
        QHash<QString, qsizetype> index;
        for (const DayEntry& e : *read.entries) {
            if (!e.isThreadEntry())
                continue;
            auto at = index.constFind(*e.match.threadID);
            if (at == index.constEnd()) {
                read.threadDays.append({*e.match.threadID, 0});
                // `at` must move to the new element, because the line after the branch
                // dereferences it.
                at = index.insert(*e.match.threadID, read.threadDays.size() - 1);
            }
            // Must match the entry length in makeEntries. On day 0, thread-0 has entries 0, 200
            // and 400, so it totals 150 s.
            read.threadDays[*at].seconds += 50;
        }
        days.insert(key, std::move(read));
    }
    const QMap<QString, int> pickUps{{names[0], 3}, {names[1], 2}};
    // Stands in for reading a day from disk; a key that is not in the hash gives a
    // default-constructed read.
    const auto reader = [&days](const QString& key) { return days.value(key); };
    for (auto _ : state) {
        ReflectData data = ReflectData::build(threads, pickUps, kNow, names, reader);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ReflectBuild)->Unit(benchmark::kMillisecond);

void BM_ReflectReadDataFolder(benchmark::State& state)
{
    test::TestRuntime t(kNow);
    for (int d = 0; d < kDays; ++d) {
        const QString key = dayKey(kNow.toLocalTime().addDays(-d));
        DayFile file;
        file.entries = makeEntries(dayStart(d), d);
        test::writeFile(t.rt().dataPath("days/" + key + ".json"), file.encode());
        QByteArray lines;
        // Each entry gets its own line in the seen log, the not-work ones included. Dereferencing
        // `end` relies on makeEntries setting it.
        for (const DayEntry& e : file.entries) {
            SeenEntry s;
            s.start = e.start;
            s.end = *e.end;
            s.seconds = 50;
            s.app = e.app;
            s.bundleID = e.bundleID;
            s.title = e.title;
            s.url = e.url;
            lines += s.line() + '\n';
        }
        test::writeFile(t.rt().dataPath("seen/" + key + ".jsonl"), lines);
    }
    AppState appState(t.rt());
    const QList<WorkThread> threads = makeThreads();
    // Nothing between iterations changes the files or clears a cache, so only the first iteration
    // can meet them unread.
    for (auto _ : state) {
        ReflectData data = readReflectData(t.rt(), threads, appState);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ReflectReadDataFolder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
