// One refresh of the Home tab's page model with 1000 threads (700 open, 300 closed)
// and a day of 500 entries over 100 of them: today's thread days, the hero, the Today,
// Earlier and Closed rows, the resting threads and the all-closed test, with the
// recent places read once as in a real run.
#include "../../tests/sorting/BrainFixture.h"
#include "BenchDay.h"

#include "model/AppState.h"
#include "model/DayLog.h"
#include "views/home/HomeTabView.h"

#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

struct Page : test::BrainFixture {
    std::unique_ptr<AppState> state;
    HomeTabView::Actions actions;
    std::unique_ptr<HomeTabView> model;

    Page()
    {
        addThreads(bench::makeThreads(t.clock.now(), {.count = 1000, .closedOfTen = 3, .placeEvery = 600}));
        start();
        bench::fillDay(brain->dayLog(), t.clock.now().addSecs(-8 * 3600), 500, 100);
        state = std::make_unique<AppState>(t.rt());
        model = std::make_unique<HomeTabView>(
            HomeTabView::Stores{t.rt(), *brain, *store, *state, *layer, delays}, actions, false, false);
    }
};

void BM_HomeTabRefresh(benchmark::State& s)
{
    Page page;
    for (auto _ : s) {
        page.model->refresh();
        // The rows a refresh replaces go at the next turn of the event loop, as in a run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    s.counters["today"] = double(page.model->todayLists().all.size());
    s.counters["earlier"] = double(page.model->earlierThreads().size());
}

} // namespace

BENCHMARK(BM_HomeTabRefresh)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
