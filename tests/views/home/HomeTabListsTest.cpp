// The Home tab's list decisions over plain values: which threads each block shows and
// in which order.
#include "support/TestRuntime.h"
#include "views/cards/AllClosedBlock.h"
#include "views/home/HomeTabLists.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Checks the pure functions of HomeTabLists, and AllClosedBlock::closedThreads, on threads and
// days built by hand, with no store, page or clock behind them. The small builders give a thread
// or a day its default values, so a test names only what matters to it. Results are flattened to
// ids, which lets one comparison check both membership and order. Functions that look threads up
// by id take an index made by indexOf from the same list, and those that depend on the date are
// given the current time as an argument.
WorkThread thread(const QString& id, const QString& status = QStringLiteral("open"),
    std::optional<QDateTime> closedAt = std::nullopt)
{
    WorkThread t;
    t.id = id;
    t.title = id.toUpper();
    t.status = status;
    t.closedAt = closedAt;
    return t;
}

// The threads are not consulted here, so a test can make a day whose thread is missing or removed.
History::ThreadDay day(const QString& id, qint64 seconds = 60)
{
    History::ThreadDay d;
    d.threadID = id;
    d.seconds = seconds;
    return d;
}

QStringList ids(const QList<History::ThreadDay>& days)
{
    QStringList out;
    for (const auto& d : days)
        out << d.threadID;
    return out;
}

QStringList ids(const QList<WorkThread>& threads)
{
    QStringList out;
    for (const auto& t : threads)
        out << t.id;
    return out;
}

// These are status strings. Where a Case below has its own closed member, c.closed is a count and
// the bare name is still this status.
const QString closed = QStringLiteral("closed");
const QString dropped = QStringLiteral("dropped");
const QString dismissed = QStringLiteral("dismissed");

TEST(HomeTabLists, AllClosedNeedsNoOpenThreadAndOneClosedOrDropped)
{
    struct Case {
        const char* name;
        QList<WorkThread> threads;
        bool expected;
    };
    // A dismissed thread counts neither as open nor as closed: alone it gives false, and beside a
    // dropped one it does not spoil the true. A single open thread is enough for false.
    const QList<Case> cases = {
        {"empty store", {}, false},
        {"only removed threads", {thread("a", dismissed)}, false},
        {"one closed", {thread("a", closed)}, true},
        {"one dropped and a removed one", {thread("a", dismissed), thread("b", dropped)}, true},
        {"an open one beside a closed one", {thread("a", closed), thread("b")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeTabLists::allClosed(c.threads), c.expected) << c.name;
}

TEST(HomeTabLists, TodayDaysDropRemovedAndMissingThreadsAndKeepTheirOrder)
{
    // Two threads share the id "a", the open one first, so the lookup at the end can tell which of
    // them the index kept.
    const QList<WorkThread> threads = {thread("a"), thread("b", dismissed), thread("c", closed), thread("a", closed)};
    const auto index = HomeTabLists::indexOf(threads);
    // "gone" has no thread and "b" is dismissed, so both fall out. "c" stays although it is
    // closed, and the survivors keep the order they were passed in.
    const auto kept = HomeTabLists::todayThreadDays({day("c", 900), day("gone", 800), day("b", 700), day("a", 10)},
        threads, index);
    EXPECT_EQ(ids(kept), QStringList({"c", "a"}));
    // The first thread with an id is the one the index finds.
    EXPECT_EQ(HomeTabLists::find(threads, index, QStringLiteral("a"))->status, QStringLiteral("open"));
}

TEST(HomeTabLists, TodayListsFoldOpenDaysAtEightAndNeverCutClosedOnes)
{
    struct Case {
        const char* name;
        int open;
        int closed;
        bool showAll;
        int shown;
    };
    // Folding starts at eight open days and leaves seven, so seven open days are untouched. Closed
    // days are added after the fold: eight open and three closed give 7 + 3 = 10 rows, two open
    // and three closed give 5.
    const QList<Case> cases = {
        {"seven open", 7, 0, false, 7},
        {"eight open, folded", 8, 0, false, 7},
        {"eight open, unfolded", 8, 0, true, 8},
        {"eight open and three closed", 8, 3, false, 10},
        {"two open and three closed", 2, 3, false, 5},
    };
    const QDateTime base = local(2026, 3, 5, 12, 0);
    for (const Case& c : cases) {
        QList<WorkThread> threads;
        QList<History::ThreadDay> days;
        for (int i = 0; i < c.open; ++i) {
            threads << thread(QStringLiteral("o%1").arg(i));
            // The seconds fall by one per day and the closed days start lower, at 500, so the list
            // goes in with the longest day first.
            days << day(threads.last().id, 1000 - i);
        }
        for (int i = 0; i < c.closed; ++i) {
            threads << thread(QStringLiteral("c%1").arg(i), closed, base.addSecs(i * 60));
            days << day(threads.last().id, 500 - i);
        }
        const auto lists = HomeTabLists::todayLists(days, threads, HomeTabLists::indexOf(threads), {}, c.showAll);
        // Only shown is cut by the fold. The lists open and all keep their full length, so the
        // hidden day can still be counted: with eight open and three closed they hold 8 and 11
        // while shown holds 10.
        EXPECT_EQ(lists.shown.size(), c.shown) << c.name;
        EXPECT_EQ(lists.open.size(), c.open) << c.name;
        EXPECT_EQ(lists.all.size(), c.open + c.closed) << c.name;
    }
}

TEST(HomeTabLists, TodayClosedDaysComeNewestClosedFirstAndWithoutClosingTimeLast)
{
    const QDateTime noon = local(2026, 3, 5, 12, 0);
    // "settling" has the latest closing time, 14:00, so it would lead the closed days if the
    // settling set were ignored. "none" has the most seconds but no closing time, which shows that
    // seconds do not order the closed days.
    const QList<WorkThread> threads = {thread("early", closed, noon), thread("none", dropped),
        thread("late", closed, noon.addSecs(3600)), thread("open"), thread("settling", closed, noon.addSecs(7200))};
    const QList<History::ThreadDay> days = {day("none", 900), day("early", 800), day("settling", 700),
        day("open", 600), day("late", 500)};
    const auto lists = HomeTabLists::todayLists(days, threads, HomeTabLists::indexOf(threads),
        {QStringLiteral("settling")}, false);
    // A thread closed a moment ago keeps its place among the open ones while it settles.
    EXPECT_EQ(ids(lists.open), QStringList({"settling", "open"}));
    // After the two open places come the closed days by closing time: "late" at 13:00, "early" at
    // 12:00, then "none".
    EXPECT_EQ(ids(lists.shown), QStringList({"settling", "open", "late", "early", "none"}));
}

TEST(HomeTabLists, EarlierHoldsOpenOrSettlingThreadsNotTouchedToday)
{
    // Each thread stands for one rule: "today" leaves because it has a day, "quiet" stays as open,
    // "settling" stays although closed, while "shut" and "gone" are left out.
    const QList<WorkThread> threads = {thread("today"), thread("quiet"), thread("settling", closed),
        thread("shut", closed), thread("gone", dismissed)};
    const auto earlier = HomeTabLists::earlierThreads(threads, {QStringLiteral("settling")}, {day("today")});
    EXPECT_EQ(ids(earlier), QStringList({"quiet", "settling"}));
}

TEST(HomeTabLists, AllClosedBlockTakesTheThreeNewestAndTheSectionTheRest)
{
    const QDateTime now = local(2026, 3, 20, 12, 0);
    // Stored out of order, one without a closing time: it must come last everywhere.
    const QList<WorkThread> threads = {thread("b", closed, now.addDays(-2)), thread("nodate", closed),
        thread("d", dropped, now.addDays(-4)), thread("a", closed, now.addDays(-1)), thread("x", dismissed, now),
        thread("c", closed, now.addDays(-3))};
    ASSERT_TRUE(HomeTabLists::allClosed(threads));
    const auto block = AllClosedBlock::closedThreads(threads);
    // The flag says that the all-closed block is showing, so the section leaves out the three
    // threads the block takes and the two lists do not overlap.
    const auto section = HomeTabLists::closedHomeSection(threads, true, {}, now);
    ASSERT_TRUE(section);
    EXPECT_EQ(ids(block), QStringList({"a", "b", "c"}));
    EXPECT_EQ(ids(section->threads), QStringList({"d", "nodate"}));
    // The month count covers the block's threads too: "a", "b", "c" and "d" closed on 19, 18, 17
    // and 16 March. "nodate" has no date to count, and "x" is dismissed, so its date is ignored.
    EXPECT_EQ(section->thisMonth, 4);
    EXPECT_EQ(section->smallText, QStringLiteral("4 this month"));
}

TEST(HomeTabLists, ClosedSectionShowsNothingWhenTheBlockOrTodayHoldsEveryClosedThread)
{
    const QDateTime now = local(2026, 3, 20, 12, 0);
    // Exactly three closed threads fill the block and leave nothing over, so there is no section
    // at all, not an empty one.
    const QList<WorkThread> three = {thread("a", closed, now), thread("b", closed, now), thread("c", closed, now)};
    EXPECT_FALSE(HomeTabLists::closedHomeSection(three, true, {}, now));
    // With an open thread the block is not there; a thread worked on today stays in Today.
    const QList<WorkThread> mixed = {thread("o"), thread("t", closed, now), thread("s", closed, now.addDays(-1))};
    const auto section = HomeTabLists::closedHomeSection(mixed, false, {day("t")}, now);
    ASSERT_TRUE(section);
    EXPECT_EQ(ids(section->threads), QStringList({"s"}));
    EXPECT_EQ(section->thisMonth, 2); // the one listed in Today still counts
    // With both closed threads listed in Today the section disappears, even though two threads
    // were closed this month.
    EXPECT_FALSE(HomeTabLists::closedHomeSection(mixed, false, {day("t"), day("s")}, now));
}

TEST(HomeTabLists, MonthCountFollowsTheCalendarDateNotTheFourOClockDay)
{
    struct Case {
        const char* name;
        QDateTime closedAt;
        int counted;
    };
    // 01:30 on the first still belongs to the last day of February by the day key.
    const QDateTime now = local(2026, 3, 1, 1, 30);
    // With days starting at four o'clock, the evening of 28 February and 01:30 on 1 March would be
    // the same day, and the first case would count 1. The last case needs the year compared as
    // well as the month.
    const QList<Case> cases = {
        {"last evening of the month before", local(2026, 2, 28, 23, 0), 0},
        {"01:00 on the first", local(2026, 3, 1, 1, 0), 1},
        {"a year earlier in the same month", local(2025, 3, 10, 12, 0), 0},
    };
    for (const Case& c : cases) {
        const QList<WorkThread> threads = {thread("o"), thread("c", closed, c.closedAt)};
        const auto section = HomeTabLists::closedHomeSection(threads, false, {}, now);
        // A count of zero does not remove the section; it still lists the thread closed in another
        // month.
        ASSERT_TRUE(section) << c.name;
        EXPECT_EQ(section->thisMonth, c.counted) << c.name;
    }
}

TEST(HomeTabLists, NotedTodayBlockShowsFiveOnlyOnADayWithThreadDays)
{
    // Six entries with different titles, one more than the block shows.
    QList<DayEntry> entries;
    const QDateTime start = local(2026, 3, 5, 9, 0);
    for (int i = 0; i < 6; ++i) {
        DayEntry e;
        e.start = start.addSecs(i * 60);
        e.app = QStringLiteral("Editor");
        e.bundleID = QStringLiteral("org.example.Editor");
        e.title = QStringLiteral("Draft %1").arg(i);
        e.match.kind = Match::Kind::unknown;
        e.match.how = QStringLiteral("ai");
        entries << e;
    }
    EXPECT_EQ(HomeTabLists::notedTodayBlock(entries, true).size(), 5);
    EXPECT_TRUE(HomeTabLists::notedTodayBlock(entries, false).isEmpty());
}

TEST(HomeTabLists, NamedThreadKeepsTheTrimmedNameAndHintsItLowerCased)
{
    struct Case {
        const char* typed;
        std::optional<QString> name;
    };
    // Blank input gives no name instead of an empty one. Text without letters or digits is still a
    // name, so "!!!" passes unchanged.
    const QList<Case> cases = {
        {"", std::nullopt},
        {"   \t ", std::nullopt},
        {" \n Tax Return 2026 \t", QStringLiteral("Tax Return 2026")},
        {"!!!", QStringLiteral("!!!")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeTabLists::trimmedName(QString::fromUtf8(c.typed)), c.name) << c.typed;

    // The caller supplies the id. The title keeps its capitals, and the one hint is the same text
    // in lower case.
    const WorkThread t = HomeTabLists::namedThread(QStringLiteral("Tax Return"), QStringLiteral("tax-return"));
    EXPECT_EQ(t.title, QStringLiteral("Tax Return"));
    EXPECT_EQ(t.hints, QList<QString>({QStringLiteral("tax return")}));
    EXPECT_EQ(t.status, QStringLiteral("open"));
    EXPECT_TRUE(t.named);
    EXPECT_FALSE(t.settled || t.adopted || t.lastLocation || t.lastTouched || t.startedByTolm || t.area);
}

TEST(HomeTabLists, FirstRunHeadlineAndDayEndFoot)
{
    // In the first call two flags are set and the window-name text wins, so the first flag comes
    // before the second. Either of the other two alone gives "Paused".
    EXPECT_EQ(HomeTabLists::firstRunHeadline(true, true, false), QStringLiteral("Vesk can't see window names"));
    EXPECT_EQ(HomeTabLists::firstRunHeadline(false, false, true), QStringLiteral("Paused"));
    EXPECT_EQ(HomeTabLists::firstRunHeadline(false, true, false), QStringLiteral("Paused"));
    EXPECT_EQ(HomeTabLists::firstRunHeadline(false, false, false), QStringLiteral("Vesk is on."));

    struct Foot {
        bool closedDay, nearStop, open, shown;
    };
    // A closed day shows the foot by itself. Being near the stop time counts only together with an
    // open thread, and an open thread alone is not enough.
    for (const Foot& f : {Foot{true, false, false, true}, Foot{false, true, true, true}, Foot{false, true, false, false},
             Foot{false, false, true, false}})
        EXPECT_EQ(HomeTabLists::dayEndShown(f.closedDay, f.nearStop, f.open), f.shown)
            << f.closedDay << f.nearStop << f.open;
}

TEST(HomeTabLists, PickUpButtonOnlyWithoutRecentTabsAndWithALastPlace)
{
    WorkThread t = thread("t");
    EXPECT_FALSE(HomeTabLists::pickUpLabel(t, false, std::nullopt)); // no last place
    t.lastLocation = WorkThread::Location{};
    t.lastLocation->app = QStringLiteral("Google Chrome");
    // The place is set now, but the true argument, for recent tabs, still suppresses the label.
    EXPECT_FALSE(HomeTabLists::pickUpLabel(t, true, QStringLiteral("com.google.Chrome")));
    EXPECT_EQ(HomeTabLists::pickUpLabel(t, false, QStringLiteral("com.google.Chrome")), QStringLiteral("Pick up in Chrome"));
    // Without an app name the label loses its "in …" part but the button remains.
    t.lastLocation->app.clear();
    EXPECT_EQ(HomeTabLists::pickUpLabel(t, false, std::nullopt), QStringLiteral("Pick up"));
}

} // namespace
