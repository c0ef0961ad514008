// The Reflect tab's appearance: reading 14 days of 500 entries each with 1000 threads
// from the data folder (past days from the cache) and making the page's days, lines,
// tab switches and week box. Target: under 20 ms.
#include "BenchDay.h"
#include "model/AppState.h"
#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/SeenEntry.h"
#include "model/ThreadStore.h"
#include "support/TestRuntime.h"
#include "views/home/reflect/ReflectTabView.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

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

void BM_ReflectTabAppears(benchmark::State& state)
{
    test::TestRuntime t(kNow);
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
        test::writeFile(t.rt().dataPath("days/" + key + ".json"), file.encode());
        test::writeFile(t.rt().dataPath("seen/" + key + ".jsonl"), lines);
    }
    AppState appState(t.rt());
    ThreadStore store(t.rt());
    store.setThreads(makeThreads());
    // Past days come from the history cache after the first appearance, as in a run.
    ReflectTabView(t.rt(), store, appState, {}).reload();
    for (auto _ : state) {
        ReflectTabView view(t.rt(), store, appState, {});
        view.reload();
        benchmark::DoNotOptimize(view.count());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_ReflectTabAppears)->Unit(benchmark::kMillisecond);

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
