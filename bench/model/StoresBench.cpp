// Load and save of threads.json with 1000 threads, and of state.json.
#include "model/AppState.h"
#include "model/ThreadStore.h"
#include "support/TestRuntime.h"

#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

// Times ThreadStore and AppState on a test runtime made anew in each benchmark function.
// manyThreads builds the same list at every call, with a fixed time instead of the clock, and the
// save, encode and load runs all use it. Encoding is also timed alone, so that its share of a save
// can be told apart. The load runs construct their object again in every iteration and then read
// from it.
QList<WorkThread> manyThreads(int count)
{
    QList<WorkThread> threads;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1772697600, Qt::UTC);
    for (int i = 0; i < count; ++i) {
        WorkThread t;
        t.id = QStringLiteral("thread-%1").arg(i);
        t.title = QStringLiteral("Thread number %1 about the quarterly report").arg(i);
        t.hints = {QStringLiteral("quarterly"), QStringLiteral("report"), QStringLiteral("numbers")};
        t.lastLocation = WorkThread::Location{QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"),
                                              QStringLiteral("Q3 numbers - Sheets"),
                                              QStringLiteral("docs.example.com/spreadsheets/d/%1").arg(i), at, {}, {}};
        t.lastTouched = at;
        t.notes = {{at, QStringLiteral("Check the totals with Ana before sending")}};
        t.startedByTolm = at;
        threads.append(t);
    }
    return threads;
}

void BM_SaveThousandThreads(benchmark::State& state)
{
    test::TestRuntime t;
    ThreadStore store(t.rt());
    store.setThreads(manyThreads(1000));
    for (auto _ : state)
        store.save();
}
BENCHMARK(BM_SaveThousandThreads)->Unit(benchmark::kMillisecond);

void BM_EncodeThousandThreads(benchmark::State& state)
{
    const auto threads = manyThreads(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ThreadStore::encode(threads).size());
}
BENCHMARK(BM_EncodeThousandThreads)->Unit(benchmark::kMillisecond);

void BM_LoadThousandThreads(benchmark::State& state)
{
    test::TestRuntime t;
    {
        // This first store writes the file and is gone before timing starts, so the loop pays for
        // reading the 1000 threads and not for making them.
        ThreadStore store(t.rt());
        store.setThreads(manyThreads(1000));
        store.save();
    }
    for (auto _ : state) {
        ThreadStore store(t.rt());
        benchmark::DoNotOptimize(store.threads().size());
    }
}
BENCHMARK(BM_LoadThousandThreads)->Unit(benchmark::kMillisecond);

void BM_SaveState(benchmark::State& state)
{
    test::TestRuntime t;
    AppState app(t.rt());
    for (auto _ : state)
        app.save();
}
BENCHMARK(BM_SaveState)->Unit(benchmark::kMicrosecond);

void BM_LoadState(benchmark::State& state)
{
    // The object in the braces below comes and goes before timing, so whatever the first
    // construction on a fresh runtime costs is left out of the figures.
    test::TestRuntime t;
    { AppState app(t.rt()); }
    for (auto _ : state) {
        AppState app(t.rt());
        benchmark::DoNotOptimize(app.today().date.size());
    }
}
BENCHMARK(BM_LoadState)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
