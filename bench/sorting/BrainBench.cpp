// Taking a sighting and deciding it locally, with 200 open threads, 2000 rules and 5000
// remembered answers. The decision runs through the real sorting pipeline; no AI is
// asked (thread words decide while AI sorting is switched off).
//   BM_Intake*: a new window taken in (the stay before it closed, the instant rule match,
//     the dwell timer started); nothing is written.
//   BM_Decide*: the work between the dwell's end and the answer: the open threads, the
//     recent lines, the recently closed threads and the local decision.
//   BM_TakeAndDecide*: the whole road, with the day-log entry, its end and the thread's
//     last place written to disk as in a real run (atomic writes of the day file).
#include "../../tests/sorting/BrainFixture.h"

#include "backend/ClaudeClient.h"
#include "model/AnswerBook.h"
#include "sorting/Matcher.h"
#include "sorting/MatcherSorter.h"

#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

struct World {
    test::TestRuntime t;
    FakeWorkspace workspace;
    FakeFrontWindowSource window;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    FakeDelays delays{t.clock};
    SerialQueue accessibility{QStringLiteral("tolm.accessibility")};
    SerialQueue browser{QStringLiteral("tolm.browser")};
    std::unique_ptr<SeeingLayer> layer;
    std::unique_ptr<ThreadStore> store;
    std::unique_ptr<AnswerBook> answers;
    std::unique_ptr<MatcherSorter> pipeline;
    std::unique_ptr<Brain> brain;

    World()
    {
        layer = std::make_unique<SeeingLayer>(
            t.rt(), SeeingLayer::Platform{workspace, window, idle, browsers, accessibility, browser});
        store = std::make_unique<ThreadStore>(t.rt());
        QList<WorkThread> threads;
        for (int i = 0; i < 200; ++i) {
            WorkThread w;
            w.id = QStringLiteral("thread-%1").arg(i);
            w.title = QStringLiteral("Thread %1").arg(i);
            w.hints = {QStringLiteral("project%1").arg(i), QStringLiteral("client%1").arg(i)};
            threads.append(w);
        }
        store->setThreads(threads);
        answers = std::make_unique<AnswerBook>(t.rt());
        Matcher::Links links;
        links.runtime = &t.rt();
        links.client = std::make_shared<ClaudeClient>(t.rt(), ClaudeClient::Links{});
        links.answers = answers.get();
        pipeline = std::make_unique<MatcherSorter>(links);
        brain = std::make_unique<Brain>(t.rt(), *layer, *store, idle, *pipeline, delays);
        for (int i = 0; i < 2000; ++i) {
            Sighting s;
            s.app = QStringLiteral("Google Chrome");
            s.bundleID = QStringLiteral("com.google.Chrome");
            s.url = QStringLiteral("example.com/p%1").arg(i);
            s.start = t.clock.now();
            brain->rules().rules().append(Rule{s.bundleID, *s.url, QStringLiteral("thread-%1").arg(i % 200), i % 2 == 0,
                                               t.clock.now(), std::nullopt});
        }
        const QString signature = AnswerBook::threadsSignature(store->openThreads(), {});
        for (int i = 0; i < 5000; ++i) {
            AnswerBook::Answer a;
            a.match = Match{Match::Kind::thread, QStringLiteral("thread-%1").arg(i % 200), Match::Label::guessed, 0.9,
                            std::nullopt, QStringLiteral("claude"), std::nullopt, std::nullopt};
            a.at = t.clock.now();
            a.threads = signature;
            a.title = QStringLiteral("Page %1").arg(i);
            answers->answers().insert(QStringLiteral("com.google.Chrome|site%1.com/page").arg(i), a);
        }
        settle();
    }

    ~World()
    {
        Matcher::sortingAllowed = nullptr;
        brain.reset();
        settle();
        t.flush();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    Sighting chrome(std::optional<QString> title, std::optional<QString> url)
    {
        Sighting s;
        s.app = QStringLiteral("Google Chrome");
        s.bundleID = QStringLiteral("com.google.Chrome");
        s.title = std::move(title);
        s.url = std::move(url);
        s.start = t.clock.now();
        return s;
    }

    // One new window: intake, dwell, decision, answer applied.
    void take(Sighting s)
    {
        t.clock.advance(1);
        s.start = t.clock.now();
        brain->see(s);
        t.clock.advance(Brain::dwell);
        brain->fireDwell();
        settle();
    }

    void keepDaySmall(benchmark::State& state)
    {
        if (brain->dayLog().day().entries.size() > 400) {
            state.PauseTiming();
            brain->dayLog().day().entries.remove(0, 200);
            state.ResumeTiming();
        }
    }
};

// Thread words decide only while AI sorting is off; the other decisions come first.
void sortingSwitch(const char* expectHow)
{
    const bool on = QLatin1String(expectHow) != QLatin1String("hints");
    Matcher::sortingAllowed = [on] { return on; };
}

void run(benchmark::State& state, const std::function<Sighting(World&, int)>& window, const char* expectHow)
{
    World w;
    sortingSwitch(expectHow);
    int i = 0;
    for (auto _ : state) {
        w.take(window(w, i++));
        w.keepDaySmall(state);
    }
    if (!w.brain->current() || w.brain->current()->how != QLatin1String(expectHow))
        state.SkipWithError("not decided as expected");
}

void BM_TakeAndDecideByRule(benchmark::State& state)
{
    run(state, [](World& w, int i) { return w.chrome(QStringLiteral("Page"), QStringLiteral("example.com/p%1").arg(i % 2000)); },
        "rule");
}

void BM_TakeAndDecideByThreadWords(benchmark::State& state)
{
    run(state,
        [](World& w, int i) {
            return w.chrome(QStringLiteral("Notes for project%1").arg(i % 200), QStringLiteral("notes.example.org/n%1").arg(i));
        },
        "hints");
}

void BM_TakeAndDecideByRememberedAnswer(benchmark::State& state)
{
    run(state,
        [](World& w, int i) {
            const int n = i % 5000;
            return w.chrome(QStringLiteral("Page %1").arg(n), QStringLiteral("site%1.com/page").arg(n));
        },
        "claude");
}

Sighting ruleWindow(World& w, int i) { return w.chrome(QStringLiteral("Page"), QStringLiteral("example.com/p%1").arg(i % 2000)); }
Sighting wordsWindow(World& w, int i)
{
    return w.chrome(QStringLiteral("Notes for project%1").arg(i % 200), QStringLiteral("notes.example.org/n%1").arg(i));
}
Sighting rememberedWindow(World& w, int i)
{
    const int n = i % 5000;
    return w.chrome(QStringLiteral("Page %1").arg(n), QStringLiteral("site%1.com/page").arg(n));
}

void intake(benchmark::State& state, Sighting (*window)(World&, int))
{
    World w;
    int i = 0;
    for (auto _ : state) {
        w.t.clock.advance(1);
        w.brain->see(window(w, i++));
    }
}

void decide(benchmark::State& state, Sighting (*window)(World&, int), const char* expectHow)
{
    World w;
    // A realistic day log for the recent lines.
    sortingSwitch("hints");
    for (int i = 0; i < 300; ++i)
        w.take(wordsWindow(w, i));
    sortingSwitch(expectHow);
    int i = 0;
    Match last;
    for (auto _ : state) {
        const Sighting s = window(w, i++);
        auto task = w.pipeline->match(s, w.store->openThreads(), w.brain->rules(), w.brain->recentLines(s),
                                   w.brain->recentlyClosed());
        last = QCoro::waitFor(task);
    }
    if (last.how != QLatin1String(expectHow))
        state.SkipWithError("not decided as expected");
}

void BM_IntakeRuleWindow(benchmark::State& state) { intake(state, ruleWindow); }

// Leaving an unsorted place (its statistics summed over its group) on a day with 500
// places in the statistics.
void BM_IntakeAfterUnsortedPlace(benchmark::State& state)
{
    World w;
    sortingSwitch("hints"); // unsorted, and no AI
    for (int i = 0; i < 500; ++i)
        w.take(w.chrome(QStringLiteral("Unsorted %1").arg(i), QStringLiteral("unsorted%1.example.net/page").arg(i)));
    int i = 0;
    for (auto _ : state) {
        const Sighting s = w.chrome(QStringLiteral("Unsorted %1").arg(i % 500), QStringLiteral("unsorted%1.example.net/page").arg(i % 500));
        ++i;
        w.t.clock.advance(1);
        w.brain->see(s);
        w.brain->setCurrent(Match{}); // an unknown match, as the pipeline would leave it
    }
}
void BM_DecideByRule(benchmark::State& state) { decide(state, ruleWindow, "rule"); }
void BM_DecideByThreadWords(benchmark::State& state) { decide(state, wordsWindow, "hints"); }
void BM_DecideByRememberedAnswer(benchmark::State& state) { decide(state, rememberedWindow, "claude"); }

} // namespace

BENCHMARK(BM_IntakeRuleWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntakeAfterUnsortedPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecideByRule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecideByThreadWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecideByRememberedAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TakeAndDecideByRule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TakeAndDecideByThreadWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TakeAndDecideByRememberedAnswer)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
