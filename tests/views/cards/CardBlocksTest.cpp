/*
 * Checks what the two blocks give their view and what they report back, without any QML. Each test
 * builds threads or entries, feeds them in through closedThreads, update or setEntries, then reads
 * the rows and acts on them as the view would; the blocks' callbacks append to local lists that
 * the test compares. Dates count back from the fixed `now`, which also starts the TestRuntime, so
 * a text such as "Closed yesterday" does not depend on the day the tests run.
 */
#include "views/cards/AllClosedBlock.h"
#include "views/cards/NotedToday.h"
#include "views/threads/ThreadTabs.h"
#include "views/threads/TrailRow.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

namespace {

const QDateTime now = local(2026, 3, 10, 11, 0);

// Without `closedDaysAgo` the thread has no closedAt, which is the undated case; 2 gives 8 March
// 2026, 11:00. `place` adds a last location that has a title but no address.
WorkThread closed(const QString& id, const QString& status, std::optional<int> closedDaysAgo, bool place = false)
{
    WorkThread t;
    t.id = id;
    t.title = QStringLiteral("Title ") + id;
    t.status = status;
    if (closedDaysAgo)
        t.closedAt = now.addDays(-*closedDaysAgo);
    if (place) {
        WorkThread::Location l;
        l.app = QStringLiteral("Mail");
        l.bundleID = QStringLiteral("org.example.mail");
        l.title = QStringLiteral("Draft");
        l.at = now.addDays(-3);
        t.lastLocation = l;
    }
    return t;
}

QStringList ids(const QList<WorkThread>& threads)
{
    QStringList out;
    for (const WorkThread& t : threads)
        out << t.id;
    return out;
}

} // namespace

TEST(AllClosedBlock, ThreeLatestClosedNoDismissedUndatedLast)
{
    EXPECT_TRUE(AllClosedBlock::closedThreads({closed("o", "open", {})}).isEmpty());
    // "gone" has the newest date, so it would come first if dismissed threads counted, while
    // "dropped" does count as closed. The smallest ages left are 1, 2 and 3 days: c2, c5, c3.
    const QList<WorkThread> five = {closed("c1", "closed", 5), closed("c2", "dropped", 1), closed("c3", "closed", 3),
        closed("c4", "closed", 4), closed("c5", "closed", 2), closed("gone", "dismissed", 0)};
    EXPECT_EQ(ids(AllClosedBlock::closedThreads(five)), (QStringList{"c2", "c5", "c3"}));

    QList<WorkThread> six = five;
    // An age of 0 days puts c6 in front and pushes c3 out of the three.
    six.prepend(closed("c6", "closed", 0));
    EXPECT_EQ(ids(AllClosedBlock::closedThreads(six)), (QStringList{"c6", "c2", "c5"}));

    // The undated thread is given first, so the expected order can't come from the input order.
    EXPECT_EQ(ids(AllClosedBlock::closedThreads({closed("undated", "closed", {}), closed("dated", "closed", 9)})),
        (QStringList{"dated", "undated"}));
}

TEST(AllClosedBlock, RowsTabsHoverAndReopen)
{
    test::TestRuntime run(now);
    AllClosedBlock block(false, run.clock);
    QStringList reopened;
    block.reopen = [&](const QString& id) { reopened << id; };
    block.update({closed("bare", "closed", 1), closed("placed", "closed", 2, true), closed("undated", "closed", {})},
        {}, now);
    const QVariantList rows = block.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toMap()["closedText"].toString(), "Closed yesterday");
    // With no date nothing follows the word, and the trailing space stays.
    EXPECT_EQ(rows[2].toMap()["closedText"].toString(), "Closed ");
    auto tabsOf = [&](int i) { return qobject_cast<ThreadTabs*>(rows[i].toMap()["tabs"].value<QObject*>()); };
    EXPECT_TRUE(tabsOf(0)->entries().isEmpty()) << "no recent tabs and no last place";
    EXPECT_EQ(tabsOf(1)->entries().size(), 1) << "one tab made from the last place";

    // Entering another row first keeps its hover when the old row is left.
    block.setHovering("bare", true);
    block.setHovering("placed", true);
    block.setHovering("bare", false);
    EXPECT_EQ(block.hover(), "placed");
    block.setHovering("placed", false);
    EXPECT_TRUE(block.hover().isEmpty());

    block.reopenTapped("placed");
    EXPECT_EQ(reopened, QStringList{"placed"});
}

TEST(NotedToday, RowsInOrderAndOpeningGivesTheEntrysPlace)
{
    test::TestRuntime run(now);
    NotedToday block(run.clock);
    QList<WorkThread::Location> opened;
    block.open = [&](const WorkThread::Location& l) { opened << l; };
    EXPECT_TRUE(block.rows().isEmpty());
    EXPECT_EQ(block.heading(), "Not in a thread yet");

    QList<DayEntry> entries;
    for (int i = 0; i < 3; ++i) {
        DayEntry e;
        // The entries start at 10:50, 10:40 and 10:30. Only the middle one has an address, so row
        // 1 must pass one on and row 0 must not.
        e.start = now.addSecs(-600 * (i + 1));
        e.app = QStringLiteral("Browser");
        e.bundleID = QStringLiteral("org.example.browser");
        e.title = QStringLiteral("Page %1").arg(i);
        if (i == 1)
            e.url = QStringLiteral("https://example.org/1");
        entries << e;
    }
    block.setEntries(entries);
    // The rows are indexed next, so a wrong count has to end the test here.
    ASSERT_EQ(block.rowObjects().size(), 3);
    block.rowObjects()[1]->activate();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].at, entries[1].start);
    EXPECT_EQ(opened[0].url, entries[1].url);
    EXPECT_EQ(opened[0].title, entries[1].title);
    EXPECT_FALSE(opened[0].document);
    block.rowObjects()[0]->activate();
    EXPECT_FALSE(opened[1].url) << "an entry without an address opens without one";
}
