// One tick of the observation loop on the fake platform, with the front window
// unchanged (the common case, once a second all day), and the address normaliser.
// "allocs/tick" counts heap allocations per tick: it must stay flat, not grow.
#include "../../tests/seeing/LoopFixture.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Times one loop tick while nothing changes and counts its allocations. The replaced operator new
// adds to this counter for the whole program, and tickUnchanged compares the value before and
// after the timed loop. Each run first shows a window and steps the loop once, so the measured
// ticks meet a window already noted. A run is marked as failed if nothing was noted or if
// something was recorded as seen meanwhile.
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace vesk;

namespace {

void tickUnchanged(benchmark::State& state, const RunningApp& app, const QString& title)
{
    test::LoopFixture loop;
    loop.browsers.setFrontTab(QStringLiteral("com.google.Chrome"),
                              FrontTabAnswer{QStringLiteral("https://docs.example.com/d/42/edit"), QStringLiteral("normal")});
    loop.show(app, title, QStringLiteral("/home/anna/plan.md"));
    loop.step();
    if (!loop.layer->current()) {
        state.SkipWithError("nothing noted");
        return;
    }
    const long before = g_allocations.load();
    long ticks = 0;
    for (auto _ : state) {
        // The clock stands still, so a browser's cached tab answer stays fresh.
        loop.layer->tick();
        // Drains what the tick queued or posted, so an iteration pays for its own work and none
        // piles up for later ones.
        loop.accessibility.flush();
        QCoreApplication::processEvents();
        ++ticks;
    }
    // 3000 allocations over 1000 ticks report 3; the fallback to 1 avoids dividing by zero when no
    // tick ran.
    state.counters["allocs/tick"] = double(g_allocations.load() - before) / double(ticks ? ticks : 1);
    if (loop.seen().size() != 0)
        state.SkipWithError("the window changed");
}

void BM_TickUnchangedEditor(benchmark::State& state)
{
    tickUnchanged(state, test::LoopFixture::editor(), QStringLiteral("Plan.md"));
}
BENCHMARK(BM_TickUnchangedEditor)->Unit(benchmark::kMicrosecond);
// The same function again: by default CPU time covers only the thread that runs the benchmark,
// here the whole process with its worker threads.
BENCHMARK(BM_TickUnchangedEditor)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Name("BM_TickUnchangedEditor/process");

void BM_TickUnchangedBrowser(benchmark::State& state)
{
    tickUnchanged(state, test::LoopFixture::chrome(), QStringLiteral("Quarterly plan (3) - Google Docs - Google Chrome"));
}
BENCHMARK(BM_TickUnchangedBrowser)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickUnchangedBrowser)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Name("BM_TickUnchangedBrowser/process");

void BM_NormalizeURL(benchmark::State& state)
{
    const QString raw = QStringLiteral("https://www.youtube.com/watch?feature=share&list=PL_1&v=abc-DEF#t=10");
    for (auto _ : state)
        benchmark::DoNotOptimize(BrowserTab::normalizeURL(raw));
}
BENCHMARK(BM_NormalizeURL)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // processEvents in the tick loop needs this object, so it is made before the benchmarks run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
