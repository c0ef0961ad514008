// The Reflect tab's appearance: reading 14 days of 500 entries each with 1000 threads
// from the data folder and making the page's days, lines, tab switches and week box.
// "warm": the past days as an earlier appearance left them kept (target: under 10 ms);
// "cold": the first appearance, every day read from disk.
#include "BenchDay.h"
#include "model/AppState.h"
#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/DayLog.h"
#include "model/History.h"
#include "model/SeenEntry.h"
#include "model/ThreadStore.h"
#include "support/TestRuntime.h"
#include "views/home/reflect/ReflectTabView.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vesk;

namespace {

const QDateTime kNow = test::local(2026, 5, 21, 18, 0); // a Thursday
constexpr int kDays = 14;
constexpr int kEntries = 500;
constexpr int kThreads = 1000;

QList<WorkThread> makeThreads()
{
    return bench::makeThreads(kNow,
        {.count = kThreads, .title = QStringLiteral("Thread number %1"), .closedOfTen = 1, .startedEvery = 7,
            .overDays = kDays});
}

// The 14 days' files: the day file and the seen log of each day key.
struct DayFiles {
    QString key;
    QByteArray day;
    QByteArray seen;
};

QList<DayFiles> makeDays()
{
    QList<DayFiles> days;
    for (int d = 0; d < kDays; ++d) {
        const QString key = dayKey(kNow.toLocalTime().addDays(-d));
        const QDateTime start = kNow.addDays(-d).addSecs(-8 * 3600);
        DayFile file;
        QByteArray lines;
        for (int i = 0; i < kEntries; ++i) {
            DayEntry e;
            e.start = start.addSecs(i * 60);
            e.end = e.start.addSecs(50);
            e.app = QStringLiteral("Google Chrome");
            e.bundleID = QStringLiteral("com.google.Chrome");
            e.title = QStringLiteral("Quarterly numbers %1 - Google Sheets").arg(i % 80);
            e.url = QStringLiteral("docs.example.com/spreadsheets/d/%1/edit").arg(i % 80);
            e.match.kind = Match::Kind::thread;
            e.match.threadID = QStringLiteral("thread-%1").arg((i * 7 + d * 13) % kThreads);
            e.match.how = QStringLiteral("hints");
            file.entries.append(e);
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
        days.append({key, file.encode(), lines});
    }
    return days;
}

// A data folder of its own with the days, the state and the threads: nothing of it is
// kept in memory yet.
struct Folder {
    test::TestRuntime t{kNow};
    std::unique_ptr<AppState> appState;
    std::unique_ptr<ThreadStore> store;
    std::unique_ptr<DayLog> dayLog; // holds today, as in a run

    Folder(const QList<DayFiles>& days, const QList<WorkThread>& threads)
    {
        for (const DayFiles& d : days) {
            test::writeFile(t.rt().dataPath("days/" + d.key + ".json"), d.day);
            test::writeFile(t.rt().dataPath("seen/" + d.key + ".jsonl"), d.seen);
        }
        appState = std::make_unique<AppState>(t.rt());
        store = std::make_unique<ThreadStore>(t.rt());
        store->setThreads(threads);
        dayLog = std::make_unique<DayLog>(t.rt());
    }
};

void BM_ReflectTabAppears(benchmark::State& state, bool warm)
{
    const QList<DayFiles> days = makeDays();
    const QList<WorkThread> threads = makeThreads();
    auto folder = std::make_unique<Folder>(days, threads);
    // Warm: the past days as an earlier appearance left them, as in a run.
    if (warm)
        ReflectTabView(folder->t.rt(), *folder->store, *folder->appState, folder->dayLog.get(), {}).reload();
    for (auto _ : state) {
        if (!warm) {
            // The first appearance: a data folder never read before, nothing kept.
            state.PauseTiming();
            History::clearDayCache();
            folder = std::make_unique<Folder>(days, threads);
            state.ResumeTiming();
        }
        ReflectTabView view(folder->t.rt(), *folder->store, *folder->appState, folder->dayLog.get(), {});
        view.reload();
        benchmark::DoNotOptimize(view.count());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK_CAPTURE(BM_ReflectTabAppears, warm, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReflectTabAppears, cold, false)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("TZ", "Europe/Berlin", 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
