// One refresh of the resume card's model with 200 open threads and a day of 500
// entries: the status line, the hero, "Also open", the resting threads, the link and
// the footer, with the recent places read from today's day file as in a real run.
#include "../../tests/sorting/BrainFixture.h"
#include "BenchDay.h"

#include "model/AppState.h"
#include "views/cards/ResumeActions.h"
#include "views/cards/ResumeModel.h"

#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

struct Card : test::BrainFixture {
    std::unique_ptr<AppState> state;
    ResumeActions actions;
    std::unique_ptr<ResumeModel> model;

    Card()
    {
        addThreads(bench::makeThreads(t.clock.now(), {.count = 200, .placeEvery = 60}));
        start();
        bench::fillDay(brain->dayLog(), t.clock.now().addSecs(-8 * 3600), 500, 200);
        state = std::make_unique<AppState>(t.rt());
        state->editPrefs([](Preferences& p) { p.setupDone = true; });
        model = std::make_unique<ResumeModel>(
            ResumeModel::Stores{t.rt(), *brain, *store, *state, *layer, nullptr}, &actions);
    }
};

void BM_ResumeRefresh(benchmark::State& s)
{
    Card card;
    for (auto _ : s)
        card.model->refresh();
    s.counters["alsoOpen"] = double(card.model->alsoOpen().size());
}

} // namespace

BENCHMARK(BM_ResumeRefresh)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
