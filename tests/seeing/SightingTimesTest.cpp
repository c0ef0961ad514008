// The moments of places seen by the running program against the records on disk: every
// file keeps whole seconds, so what the program holds in memory must equal what it
// reads back. The clock of these tests runs a quarter second past the full second.
#include "../sorting/BrainFixture.h"

#include "model/DayFile.h"
#include "model/History.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct SightingTimes : ::testing::Test, BrainFixture {
    static constexpr qint64 kPastTheSecondMs = 250;

    // The editor's window in front with this title.
    void showEditor(const QString& title)
    {
        workspace.front = RunningApp{QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), 100, 1};
        window.setWindow(100, title);
    }

    // Moves the clock, lets the observation loop read the front window and the Brain
    // receive what it published.
    void tick(double seconds)
    {
        t.clock.advance(seconds);
        layer->tick();
        for (int i = 0; i < 8; ++i) {
            accessibility.flush();
            browser.flush();
            QCoreApplication::processEvents();
        }
    }

    // The dwell passes and the place is sorted.
    void dwell()
    {
        tick(Brain::dwell);
        brain->fireDwell();
        settle();
    }

    std::optional<DayEntry> entryTitled(const QList<DayEntry>& entries, const QString& title)
    {
        for (const DayEntry& e : entries)
            if (e.title == title)
                return e;
        return std::nullopt;
    }
};

} // namespace

TEST_F(SightingTimes, TodaysEntriesOfThisRunCountTheTimeTheSeenLogHolds)
{
    t.clock.set(local(2026, 3, 5, 9, 30).addMSecs(kPastTheSecondMs));
    addThreads({makeThreadRecord(QStringLiteral("a"), QStringLiteral("Budget"))});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    start();

    showEditor(QStringLiteral("Draft budget"));
    tick(0);
    dwell();
    tick(110); // 120 seconds in front in all
    showEditor(QStringLiteral("Something else"));
    tick(0);

    const QList<DayEntry> today = brain->dayLog().day().entries;
    const auto entry = entryTitled(today, QStringLiteral("Draft budget"));
    ASSERT_TRUE(entry);
    // Its end as the day file holds it: whole seconds.
    ASSERT_TRUE(entry->end);
    EXPECT_EQ(entry->end->toMSecsSinceEpoch() % 1000, 0);
    const auto totals = History::threadDays(t.rt(), QStringLiteral("2026-03-05"), today);
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(totals[0].threadID, QStringLiteral("a"));
    EXPECT_EQ(totals[0].seconds, 120);
}

TEST_F(SightingTimes, AnUndoGivenAfter0400PutsBackADecisionMadeBefore)
{
    // 03:59 on 5 March still belongs to the day of 4 March.
    t.clock.set(local(2026, 3, 5, 3, 59).addMSecs(kPastTheSecondMs));
    addThreads({makeThreadRecord(QStringLiteral("a"), QStringLiteral("Alpha")),
                makeThreadRecord(QStringLiteral("b"), QStringLiteral("Beta"))});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    start();

    showEditor(QStringLiteral("Draft budget"));
    tick(0);
    dwell();
    tick(40); // 03:59:50
    ASSERT_TRUE(layer->current());
    brain->moveSighting(*layer->current(), QStringLiteral("b"));
    ASSERT_TRUE(brain->undoOffer());

    tick(15); // 04:00:05: the next place belongs to the new day, and its sorting
    showEditor(QStringLiteral("Something else")); // starts the new day's log
    tick(0);
    dwell();
    ASSERT_EQ(brain->dayLog().dayName(), QStringLiteral("2026-03-05"));
    ASSERT_TRUE(brain->undoOffer());
    brain->undo();

    const DayFile yesterday = DayFile::decode(readFile(t.rt().dataPath(QStringLiteral("days/2026-03-04.json"))));
    const auto entry = entryTitled(yesterday.entries, QStringLiteral("Draft budget"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->match.kind, Match::Kind::thread);
    EXPECT_EQ(entry->match.threadID, std::optional<QString>(QStringLiteral("a"))) << "the Undo put the first decision back";
}
