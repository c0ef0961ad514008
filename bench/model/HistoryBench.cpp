// The history readers over a year of day files (365 days of 200 entries) and two weeks
// of seen logs (14 days of 5000 visits), and saving a 500-entry day.
#include "model/AppState.h"
#include "model/DayLog.h"
#include "model/History.h"
#include "support/TestRuntime.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

// Writes a year of made-up history into a test data folder and times the History readers over it,
// plus DayLog saving one large day. matchFor and makeDay build the entries, fixture() puts them on
// disk at its first call, and the reader benchmarks share that folder, so they must leave its day
// files and seen logs as they are; the cold month run changes file times only. The save benchmark
// writes, so it has a runtime of its own.
const QDateTime kNow = test::local(2026, 5, 20, 18, 0);

Match matchFor(int i)
{
    Match m;
    // Every fourth entry is not work and the rest cycle through thread ids: i = 7 gives notWork (7
    // % 4 = 3), i = 14 gives thread-2 (14 % 12). Remainders 3, 7 and 11 never get this far, so
    // nine ids occur.
    if (i % 4 == 3) {
        m.kind = Match::Kind::notWork;
    } else {
        m.kind = Match::Kind::thread;
        m.threadID = QStringLiteral("thread-%1").arg(i % 12);
    }
    m.label = Match::Label::guessed;
    m.confidence = 0.8;
    m.how = QStringLiteral("hints");
    return m;
}

DayFile makeDay(const QDateTime& dayStart, int count)
{
    DayFile day;
    for (int i = 0; i < count; ++i) {
        DayEntry e;
        // An entry lasts 100 s and the next starts 20 s after it ends, so entries are in time
        // order without overlap. 200 of them from 10:00 end at 16:39:40.
        e.start = dayStart.addSecs(i * 120);
        e.end = e.start.addSecs(100);
        e.app = QStringLiteral("Google Chrome");
        e.bundleID = QStringLiteral("com.google.Chrome");
        e.title = QStringLiteral("Quarterly numbers %1 - Google Sheets").arg(i % 40);
        e.url = QStringLiteral("docs.example.com/spreadsheets/d/%1/edit").arg(i % 40);
        e.match = matchFor(i);
        day.entries.append(e);
    }
    return day;
}

// One folder for the whole program: the fixture is written once.
test::TestRuntime& fixture()
{
    // The initialiser runs once and the runtime is never deleted, so it lives as long as the
    // process. The library may call a benchmark function several times to settle its iteration
    // count; those calls do not write the year again.
    static test::TestRuntime* t = [] {
        auto* rt = new test::TestRuntime(kNow);
        const QList<QString> names = History::dayNames(rt->rt(), 365);
        for (qsizetype d = 0; d < names.size(); ++d) {
            // 18:00 less eight hours is 10:00 on each day. 5000 visits at 10 s steps then end at
            // 23:53:18, so a log stays within one day.
            const QDateTime start = kNow.addDays(-d).addSecs(-8 * 3600);
            test::writeFile(rt->rt().dataPath("days/" + names[d] + ".json"), makeDay(start, 200).encode());
            if (d < 14) {
                QByteArray lines;
                for (int i = 0; i < 5000; ++i) {
                    SeenEntry s;
                    s.start = start.addSecs(i * 10);
                    s.end = s.start.addSecs(8);
                    s.seconds = 8;
                    s.app = QStringLiteral("Google Chrome");
                    s.bundleID = QStringLiteral("com.google.Chrome");
                    s.title = QStringLiteral("Quarterly numbers %1 - Google Sheets").arg(i % 40);
                    s.url = QStringLiteral("docs.example.com/spreadsheets/d/%1/edit").arg(i % 40);
                    lines += s.line() + '\n';
                }
                test::writeFile(rt->rt().dataPath("seen/" + names[d] + ".jsonl"), lines);
            }
        }
        return rt;
    }();
    return *t;
}

void BM_Month(benchmark::State& state)
{
    auto& t = fixture();
    AppState app(t.rt());
    const QList<WorkThread> threads;
    for (auto _ : state)
        benchmark::DoNotOptimize(History::month(t.rt(), threads, app));
}
BENCHMARK(BM_Month)->Unit(benchmark::kMillisecond);

// Every seen log changed since the last call: all are decoded again.
void BM_MonthCold(benchmark::State& state)
{
    auto& t = fixture();
    AppState app(t.rt());
    const QList<WorkThread> threads;
    const QList<QString> days = History::dayNames(t.rt(), 14);
    // Grows by one per file: the first round stamps 1 to 14 ms past the base, the second 15 to 28,
    // so each round gives a file a new time.
    qint64 tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& day : days) {
            QFile file(t.rt().dataPath("seen/" + day + ".jsonl"));
            // setFileTime needs an open file, and ReadWrite keeps the content where WriteOnly
            // would truncate it.
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(QDateTime::fromMSecsSinceEpoch(1700000000000 + ++tick), QFileDevice::FileModificationTime);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(History::month(t.rt(), threads, app));
    }
}
BENCHMARK(BM_MonthCold)->Unit(benchmark::kMillisecond);

void BM_ThreadDaysFourteenDays(benchmark::State& state)
{
    auto& t = fixture();
    for (auto _ : state) {
        for (const QString& day : History::dayNames(t.rt(), 14)) {
            // Loading the day file is part of the measured time; a day that does not load is
            // passed on as nullopt, not as an empty list.
            const auto file = History::loadDay(t.rt(), day);
            benchmark::DoNotOptimize(
                History::threadDays(t.rt(), day, file ? std::optional(file->entries) : std::nullopt));
        }
    }
}
BENCHMARK(BM_ThreadDaysFourteenDays)->Unit(benchmark::kMillisecond);

void BM_RecentPlaces(benchmark::State& state)
{
    auto& t = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(History::recentPlaces(t.rt(), 6));
}
BENCHMARK(BM_RecentPlaces)->Unit(benchmark::kMillisecond);

void BM_RecentTitlesFourteenDays(benchmark::State& state)
{
    auto& t = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(History::recentTitles(t.rt(), 14, 12));
}
BENCHMARK(BM_RecentTitlesFourteenDays)->Unit(benchmark::kMillisecond);

void BM_DayLogSaveFiveHundred(benchmark::State& state)
{
    test::TestRuntime t(kNow);
    DayLog log(t.rt());
    log.day() = makeDay(kNow.addSecs(-10 * 3600), 500);
    for (auto _ : state)
        log.save();
}
BENCHMARK(BM_DayLogSaveFiveHundred)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
