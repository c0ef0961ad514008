/*
 * Checks what a Brain takes over from files and shared settings when it starts, and how it reports
 * and counts window sightings from then on. A test puts its threads, settings or files in place
 * first and then calls start(), because that is the step that turns them into state. Sightings
 * arrive in two ways: through ticks of the layer, followed by flushes and settle(), or directly
 * through see(). The clock is moved by hand, so the lengths of stays can be compared exactly.
 */
#include "BrainFixture.h"

#include "model/SeenEntry.h"
#include "model/SeenLog.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct BrainStart : ::testing::Test, BrainFixture {};

// Reads the literal as UTF-8, which matters for titles that contain the single character "…".
QString text(const char* s) { return QString::fromUtf8(s); }

// Writes the day's file with a newline after each line. It takes raw bytes rather than entries, so
// a test can slip in a line that is not JSON.
void writeSeen(TestRuntime& t, const QList<QByteArray>& lines)
{
    QByteArray all;
    for (const auto& l : lines)
        all += l + '\n';
    writeFile(t.rt().dataPath(QStringLiteral("seen/2026-03-05.jsonl")), all);
}

// The end is derived from the start, so the interval and the stored seconds agree: 12 seconds from
// 08:00:10 end at 08:00:22.
QByteArray seenLine(const QString& title, const QDateTime& start, qint64 seconds)
{
    SeenEntry e;
    e.start = start;
    e.end = start.addSecs(seconds);
    e.seconds = seconds;
    e.app = QStringLiteral("Editor");
    e.bundleID = QStringLiteral("org.example.Editor");
    e.title = title;
    return json::compact(e.toJson());
}

} // namespace

TEST_F(BrainStart, StartsWithoutRulesFileAndPassesThePauseOn)
{
    // The pause ended ten minutes ago. Its end must still reach the layer unchanged, while
    // isPaused() is false because the time has passed. The unparsable pausedSince must come out
    // empty and not hinder the start.
    const QDateTime past = t.clock.now().addSecs(-600);
    t.rt().sharedDefaults().setValue(QStringLiteral("tolm.pausedUntil"), past);
    t.rt().sharedDefaults().setValue(QStringLiteral("tolm.pausedSince"), QStringLiteral("not a date"));
    start();
    EXPECT_TRUE(brain->rules().rules().isEmpty());
    ASSERT_TRUE(brain->pausedUntil());
    EXPECT_EQ(*brain->pausedUntil(), past);
    EXPECT_FALSE(brain->pausedSince());
    EXPECT_EQ(layer->pausedUntil(), std::optional<QDateTime>(past));
    EXPECT_FALSE(brain->isPaused());
    EXPECT_FALSE(QFile::exists(t.rt().dataPath(QStringLiteral("rules.json"))));
}

TEST_F(BrainStart, RepairsCutTitlesOfUnnamedThreads)
{
    struct Case {
        const char* title;
        bool named;
        const char* expected;
    };
    // In the first two cases the cut word "v…" goes. "Q3" then goes as well, with its comma, while
    // "notes" stays. A title with named set keeps its ellipsis, and one that was not cut has
    // nothing to repair.
    const Case cases[] = {
        {"Budget review, Q3 v…", false, "Budget review"},
        {"Budget review, notes v…", false, "Budget review, notes"},
        {"Named draft…", true, "Named draft…"},
        {"Plain title", false, "Plain title"},
    };
    QList<WorkThread> threads;
    int i = 0;
    for (const Case& c : cases) {
        WorkThread w = makeThreadRecord(QStringLiteral("t%1").arg(i++), text(c.title));
        w.named = c.named;
        w.hints = {text("budget sheet and..."), text("review")};
        threads.append(w);
    }
    addThreads(threads);
    int changes = 0;
    // Connected after addThreads() and before start(), so that the count holds the repairs alone.
    QObject::connect(store.get(), &ThreadStore::threadsChanged, [&] { ++changes; });
    start();
    EXPECT_EQ(changes, 2); // one change per repaired thread
    i = 0;
    for (const Case& c : cases) {
        const auto w = thread(QStringLiteral("t%1").arg(i++));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->title, text(c.expected)) << c.title;
        // The hints follow the title: "budget sheet and..." loses its cut end where the title was
        // repaired, and otherwise stays even though it is cut.
        const bool changed = text(c.expected) != text(c.title);
        EXPECT_EQ(w->hints.first(), changed ? text("budget sheet") : text("budget sheet and...")) << c.title;
        EXPECT_EQ(w->hints.last(), text("review"));
    }
    // The repairs reached the file.
    const auto onDisk = ThreadStore::decode(readFile(store->filePath()));
    EXPECT_EQ(onDisk[0].title, text("Budget review"));
}

TEST_F(BrainStart, SubscriptionPassesOnlyNewPlacesInOrder)
{
    start();
    QList<std::optional<Sighting>> seen;
    QObject::connect(brain.get(), &Brain::currentSightingChanged, [&] { seen.append(brain->currentSighting()); });

    const RunningApp editorApp{QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), 100, 1};
    workspace.front = editorApp;
    window.setWindow(editorApp.pid, text("Plan.md"));
    for (int i = 0; i < 3; ++i) { // the same window over several ticks
        t.clock.advance(1);
        layer->tick();
        accessibility.flush();
        browser.flush();
        settle();
    }
    // With nothing in front the sighting becomes empty, which is a change too. Plan.md is
    // therefore reported a second time on its return: new means different from the value before,
    // not never seen.
    workspace.front.reset();
    t.clock.advance(1);
    layer->tick();
    settle();
    workspace.front = editorApp;
    for (int i = 0; i < 2; ++i) {
        t.clock.advance(1);
        layer->tick();
        accessibility.flush();
        browser.flush();
        settle();
    }
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0]->title, text("Plan.md"));
    EXPECT_FALSE(seen[1]);
    EXPECT_EQ(seen[2]->title, text("Plan.md"));
}

// The tick and the flushes leave a delivery in the queue, and settle() runs it after the Brain is
// destroyed. Getting to the end without a crash is the whole check, hence the bare SUCCEED().
TEST_F(BrainStart, QueuedSightingsDoNothingOnceTheBrainIsGone)
{
    start();
    const RunningApp editorApp{QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), 100, 1};
    workspace.front = editorApp;
    window.setWindow(editorApp.pid, text("Plan.md"));
    t.clock.advance(1);
    layer->tick();
    accessibility.flush();
    browser.flush();
    brain.reset(); // before the queued delivery runs
    settle();
    SUCCEED();
}

TEST_F(BrainStart, StuckAndReopenedEquality)
{
    const QDateTime a = t.clock.now();
    EXPECT_NE(Brain::Stuck::unreadable(text("X"), text("x.app"), a), Brain::Stuck::unreadable(text("X"), text("x.app"), a.addSecs(1)));
    EXPECT_EQ(Brain::Stuck::unreadable(text("X"), text("x.app"), a), Brain::Stuck::unreadable(text("X"), text("x.app"), a));
    Sighting s = editor(text("A"));
    EXPECT_EQ(Brain::Stuck::unplaced(s), Brain::Stuck::unplaced(s));
    Sighting later = s;
    later.start = a.addSecs(5);
    EXPECT_NE(Brain::Stuck::unplaced(s), Brain::Stuck::unplaced(later));
    // Bundle ID and start time are the same on both sides, so equality must also depend on which
    // of the two functions made the value.
    EXPECT_NE(Brain::Stuck::unplaced(s), Brain::Stuck::unreadable(text("Editor"), s.bundleID, s.start));
    EXPECT_NE((Brain::Reopened{text("t"), std::nullopt}), (Brain::Reopened{text("t"), a}));
    EXPECT_EQ((Brain::Reopened{text("t"), a}), (Brain::Reopened{text("t"), a}));
}

// ---------------------------------------------------------------- today's counts

TEST_F(BrainStart, CountsTodayFromTheSeenFileOnce)
{
    const QDateTime s0 = t.clock.now().addSecs(-3600);
    // A thread that was closed, and a day-log entry of one of its places.
    WorkThread tax = makeThreadRecord(text("tax-return"), text("Tax return"), text("closed"));
    tax.closedAt = s0.addDays(-2);
    addThreads({tax});
    DayFile day;
    DayEntry entry;
    entry.start = s0.addSecs(200);
    entry.app = text("Editor");
    entry.bundleID = text("org.example.Editor");
    entry.title = text("Tax.md");
    entry.match = kindMatch(Match::Kind::unknown, text("closed"));
    // This entry has the same place and start as the Tax.md line below. The seen line names no
    // thread, so the link from its 620 seconds to tax-return has to come from here.
    entry.match.closedID = text("tax-return");
    day.entries.append(entry);
    writeFile(t.rt().dataPath(QStringLiteral("days/2026-03-05.json")), day.encode());
    // The three stays in Plan.md add up to 4 + 12 + 30 = 46 seconds but give a count of 2, so not
    // every stay raises the count. The broken line must be skipped without losing the two after
    // it.
    writeSeen(t, {seenLine(text("Plan.md"), s0, 4), seenLine(text("Plan.md"), s0.addSecs(10), 12), "{not json",
                  seenLine(text("Plan.md"), s0.addSecs(30), 30), seenLine(text("Tax.md"), s0.addSecs(200), 620)});
    start();
    const auto plan = brain->stats().value(text("org.example.Editor|plan.md"));
    EXPECT_EQ(plan, (Brain::PlaceStats{2, 46}));
    EXPECT_EQ(brain->closedStay().value(text("tax-return")), 620);
    EXPECT_TRUE(brain->placeSamples().contains(text("org.example.Editor|plan.md")));
    const QString log = debugText();
    EXPECT_TRUE(log.contains(text("counted today from the seen file: 2 places, closed threads [\"tax-return\": 620]")))
        << log.toStdString();

    // A second count the same day changes nothing and writes nothing.
    brain->see(editor(text("Other")));
    EXPECT_EQ(debugText().count(text("counted today")), 1);
}

TEST_F(BrainStart, WithoutSeenFileNothingIsCountedAndNothingLogged)
{
    start();
    EXPECT_TRUE(brain->stats().isEmpty());
    EXPECT_FALSE(debugText().contains(text("counted today")));
}

TEST_F(BrainStart, EmptyClosedStayIsWrittenAsEmptyMap)
{
    writeSeen(t, {seenLine(text("Plan.md"), t.clock.now().addSecs(-100), 50)});
    start();
    EXPECT_TRUE(debugText().contains(text("counted today from the seen file: 1 places, closed threads [:]")));
}

TEST_F(BrainStart, FirstSightingAfterFourEmptiesTheDayBeforeCountingTheStay)
{
    // The day turns at 04:00, so 03:40 and 03:50 on 6 March still belong to the day before, and
    // their stay of 600 seconds is counted there.
    t.clock.set(local(2026, 3, 6, 3, 40));
    start();
    brain->see(editor(text("Before.md")));
    t.clock.set(local(2026, 3, 6, 3, 50));
    Sighting s = editor(text("Late.md"));
    brain->see(s);
    ASSERT_EQ(brain->stats().value(text("org.example.Editor|before.md")).seconds, 600);
    // see() has to empty the statistics before it credits Late.md with 03:50 to 04:05. In the
    // other order the reset would wipe those 900 seconds as well.
    t.clock.set(local(2026, 3, 6, 4, 5));
    brain->see(editor(text("Early.md")));
    // The 15 minutes went to the new day's statistics, which started empty.
    EXPECT_EQ(brain->stats().size(), 1);
    EXPECT_EQ(brain->stats().value(text("org.example.Editor|late.md")).seconds, 900);
}
