// The per-sighting word and page tests: each runs once per new place (and the
// thread tests once per open thread), so each must stay far below a millisecond.
#include "seeing/FrontWindow.h"
#include "seeing/PageKinds.h"
#include "sorting/Matcher.h"
#include "sorting/PlaceKeys.h"
#include "sorting/TitleTables.h"

#include <benchmark/benchmark.h>

using namespace vesk;

namespace {

// The one place that all the benchmarks here test. Title and url are both set, which is why
// callers dereference them without a check.
Sighting browserTab()
{
    Sighting s;
    s.app = QStringLiteral("Google Chrome");
    s.bundleID = QStringLiteral("com.google.Chrome");
    s.title = QStringLiteral("(3) Acme launch plan \u2014 Q3 budget review - anna@example.com - Google Chrome");
    s.url = QStringLiteral("docs.google.com/document/d/1AbCdEfGhIjKlMnOp/edit");
    return s;
}

// The number goes into the title and the first hint, while the other two hints are the same for
// every thread. Thread 3 is "Project 3 quarterly numbers for the board" with the hints "numbers
// 3", "gmail" and "budget sheet".
QList<WorkThread> openThreads(int count)
{
    QList<WorkThread> threads;
    for (int i = 0; i < count; ++i) {
        WorkThread t;
        t.id = QStringLiteral("t%1").arg(i);
        t.title = QStringLiteral("Project %1 quarterly numbers for the board").arg(i);
        t.hints = {QStringLiteral("numbers %1").arg(i), QStringLiteral("gmail"), QStringLiteral("budget sheet")};
        threads.append(t);
    }
    return threads;
}

void BM_CleanTitle(benchmark::State& state)
{
    // Taken out before the loop, so that building the sighting is not timed.
    const QString title = *browserTab().title;
    for (auto _ : state)
        benchmark::DoNotOptimize(FrontWindow::cleanTitle(title));
}
BENCHMARK(BM_CleanTitle)->Unit(benchmark::kMicrosecond);

void BM_PageTestsOfOnePlace(benchmark::State& state)
{
    const Sighting s = browserTab();
    // One iteration runs all six tests, so the reported time is their sum for one place.
    // DoNotOptimize keeps the compiler from dropping calls whose results go unused.
    for (auto _ : state) {
        benchmark::DoNotOptimize(Matcher::isFeedPage(*s.url));
        benchmark::DoNotOptimize(Matcher::isNewsSite(*s.url));
        benchmark::DoNotOptimize(Matcher::isSensitivePage(s.url, s.title));
        benchmark::DoNotOptimize(Matcher::isSearchPage(*s.url));
        benchmark::DoNotOptimize(isMailInbox(s));
        benchmark::DoNotOptimize(isGenericTitle(s.title));
    }
}
BENCHMARK(BM_PageTestsOfOnePlace)->Unit(benchmark::kMicrosecond);

void BM_CandidateKeyAndThreadable(benchmark::State& state)
{
    const Sighting s = browserTab();
    for (auto _ : state) {
        benchmark::DoNotOptimize(candidateKey(s));
        benchmark::DoNotOptimize(isThreadablePlace(s));
        benchmark::DoNotOptimize(threadNameFromTitle(s));
    }
}
BENCHMARK(BM_CandidateKeyAndThreadable)->Unit(benchmark::kMicrosecond);

void BM_MentionsThreadOverOpenThreads(benchmark::State& state)
{
    const Sighting s = browserTab();
    // The count comes from Arg below, 10 or 50. One iteration walks the whole list, so the time is
    // per sighting; divide by the count for the cost per thread.
    const auto threads = openThreads(int(state.range(0)));
    for (auto _ : state)
        for (const auto& t : threads)
            benchmark::DoNotOptimize(Matcher::mentionsThread(s, t));
}
BENCHMARK(BM_MentionsThreadOverOpenThreads)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
