#include "BrainFixture.h"

#include "model/History.h"
#include "seeing/AppLists.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

const QList<int> weekdays{2, 3, 4, 5, 6};

// The Brain starts on Thursday 5 March 2026, 09:00 Berlin time.
struct Resting : ::testing::Test, BrainFixture {
    Resting() { History::clearDayCache(); }
    ~Resting() override { History::clearDayCache(); }

    static WorkThread touched(const QString& id, std::optional<QDateTime> at, const QString& status = QStringLiteral("open"))
    {
        WorkThread w = makeThreadRecord(id, id, status);
        w.lastTouched = at;
        return w;
    }

    void writeDay(const QString& key, const QList<DayEntry>& entries)
    {
        DayFile file;
        file.entries = entries;
        writeFile(t.rt().dataPath(QStringLiteral("days/") + key + QStringLiteral(".json")), file.encode());
    }

    static DayEntry entryOf(const QString& threadID, const QDateTime& start)
    {
        DayEntry e;
        e.start = start;
        e.end = start.addSecs(1800);
        e.app = QStringLiteral("Editor");
        e.bundleID = QStringLiteral("org.example.Editor");
        e.title = threadID + QStringLiteral(".txt");
        e.match = threadMatch(threadID, Match::Label::seen, 1.0, QStringLiteral("rule"));
        return e;
    }

    QSet<QString> restingAt(const QDateTime& now, const QList<int>& workdays = weekdays)
    {
        t.clock.set(now);
        return brain->restingIDs(workdays, now);
    }
};

} // namespace

TEST_F(Resting, AThreadRestsOnceTwoWorkdaysHavePassedSinceItsLastTouch)
{
    start();
    struct Case {
        const char* name;
        QDateTime last;
        QDateTime now;
        QList<int> workdays;
        bool rests;
    };
    const QDateTime friday = local(2026, 3, 6, 15, 0);
    const Case cases[] = {
        {"Friday, on Monday", friday, local(2026, 3, 9, 10, 0), weekdays, false},
        {"Friday, on Tuesday 03:59", friday, local(2026, 3, 10, 3, 59), weekdays, false},
        {"Friday, on Tuesday 04:00", friday, local(2026, 3, 10, 4, 0), weekdays, true},
        {"Wednesday 02:00, on Thursday 03:59", local(2026, 3, 11, 2, 0), local(2026, 3, 12, 3, 59), weekdays, false},
        {"Wednesday 02:00, on Thursday 04:00", local(2026, 3, 11, 2, 0), local(2026, 3, 12, 4, 0), weekdays, true},
        {"no workdays: Friday, on Saturday", friday, local(2026, 3, 7, 10, 0), {}, false},
        {"no workdays: Friday, on Sunday", friday, local(2026, 3, 8, 4, 0), {}, true},
        {"summer time: Friday, on Tuesday 03:59", local(2026, 3, 27, 15, 0), local(2026, 3, 31, 3, 59), weekdays, false},
        {"summer time: Friday, on Tuesday 04:00", local(2026, 3, 27, 15, 0), local(2026, 3, 31, 4, 0), weekdays, true},
    };
    for (const Case& c : cases) {
        store->setThreads({touched("a", c.last)});
        EXPECT_EQ(restingAt(c.now, c.workdays).contains("a"), c.rests) << c.name;
    }
}

TEST_F(Resting, AnythingSortedIntoAThreadTodayKeepsItAwake)
{
    const QDateTime longAgo = local(2026, 2, 2, 10, 0);
    // An app of the never-noted list is left out of the recent entries, yet sorting it
    // into the thread today still counts.
    DayEntry e = entryOf("busy", local(2026, 3, 5, 8, 30));
    e.bundleID = *defaultOffApps().constBegin();
    writeDay("2026-03-05", {e});
    addThreads({touched("busy", longAgo), touched("quiet", longAgo)});
    start();
    EXPECT_EQ(restingAt(t.clock.now()), QSet<QString>({"quiet"}));
}

TEST_F(Resting, RecentEntriesCountBeforeTheLastTouchAndOnlyWithinTwoWeeks)
{
    const QDateTime longAgo = local(2026, 2, 2, 10, 0);
    writeDay("2026-03-04", {entryOf("recent", local(2026, 3, 4, 10, 0))});
    writeDay("2026-02-16", {entryOf("stale", local(2026, 2, 16, 10, 0)), entryOf("old", local(2026, 2, 16, 11, 0))});
    // "stale" was last active before the two weeks and has no last touch: it never rests.
    addThreads({touched("recent", longAgo), touched("stale", std::nullopt), touched("old", longAgo)});
    start();
    EXPECT_EQ(restingAt(local(2026, 3, 5, 10, 0)), QSet<QString>({"old"}));
    EXPECT_EQ(restingAt(local(2026, 3, 6, 4, 0)), QSet<QString>({"old", "recent"}));
}

TEST_F(Resting, AReopenedThreadRestsOnlyTwoWorkdaysAfterTheReopening)
{
    WorkThread back = touched("back", local(2026, 2, 25, 10, 0));
    back.reopenedAt = local(2026, 3, 4, 15, 0);
    addThreads({back});
    start();
    EXPECT_TRUE(restingAt(local(2026, 3, 5, 10, 0)).isEmpty());
    EXPECT_EQ(restingAt(local(2026, 3, 6, 4, 0)), QSet<QString>({"back"}));
}

TEST_F(Resting, OnlyOpenThreadsRestAndBothNamesGiveTheSameSet)
{
    const QDateTime longAgo = local(2026, 2, 2, 10, 0);
    addThreads({touched("open", longAgo), touched("closed", longAgo, "closed"), touched("dropped", longAgo, "dropped"),
                touched("dismissed", longAgo, "dismissed")});
    start();
    const QDateTime now = t.clock.now();
    EXPECT_EQ(brain->restingIDs(weekdays, now), QSet<QString>({"open"}));
    EXPECT_EQ(brain->restingThreadIDs(weekdays, now), brain->restingIDs(weekdays, now));
}
