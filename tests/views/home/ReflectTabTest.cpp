// The Reflect tab's page model and the week box: building on appearance only, the
// seven-line fold of a day with its see-all control, one unfolded line in the whole
// tab, the lines' texts, and the week box's four cells and its one- or two-row layout.
#include "support/TestRuntime.h"
#include "views/home/SeeAllControl.h"
#include "views/home/reflect/ReflectDay.h"
#include "views/home/reflect/ReflectRowLine.h"
#include "views/home/reflect/ReflectTabView.h"
#include "views/home/reflect/WeekBox.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/ThreadTabs.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

DayEntry tab(const QString& threadID, const QString& title, const QDateTime& start)
{
    DayEntry e;
    e.start = start;
    e.end = start.addSecs(60);
    e.app = QStringLiteral("Editor");
    e.bundleID = QStringLiteral("org.example.Editor");
    e.title = title;
    e.match.kind = Match::Kind::thread;
    e.match.threadID = threadID;
    return e;
}

ReflectData::Row row(const QString& id, qint64 seconds, QList<DayEntry> tabs = {}, bool closed = false)
{
    ReflectData::Row r;
    r.thread.id = id;
    r.thread.title = QStringLiteral("Thread ") + id;
    r.seconds = seconds;
    r.tabs = std::move(tabs);
    r.closed = closed;
    return r;
}

ReflectData::Day day(const QString& name, int rows)
{
    ReflectData::Day d;
    d.name = name;
    d.title = name;
    for (int i = 0; i < rows; ++i)
        d.rows.append(row(QStringLiteral("t%1").arg(i), 600 - i));
    return d;
}

struct ReflectTabTest : ::testing::Test {
    TestRuntime t;
    ReflectData next;
    int builds = 0;
    QList<WorkThread::Location> opened;

    std::unique_ptr<ReflectTabView> view()
    {
        return std::make_unique<ReflectTabView>(
            t.rt(),
            [this] {
                ++builds;
                return next;
            },
            [this](const WorkThread::Location& place) { opened.append(place); });
    }
};

TEST_F(ReflectTabTest, nothingIsBuiltBeforeTheAppearanceAndNoWeekShowsTheText)
{
    auto v = view();
    EXPECT_FALSE(v->loaded());
    EXPECT_EQ(builds, 0);

    next.days = {day(QStringLiteral("2026-03-01"), 2)}; // last week's day, no week summary
    v->reload();
    EXPECT_TRUE(v->loaded());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(v->weekBox(), nullptr);
    EXPECT_EQ(ReflectTabView::emptyText(), QStringLiteral("Not much to look back on yet. Give it a few days."));
    EXPECT_EQ(v->count(), 1);

    // Later changes show only at the next appearance.
    next.week = ReflectData::Week{};
    EXPECT_EQ(v->weekBox(), nullptr);
    v->reload();
    EXPECT_NE(v->weekBox(), nullptr);
}

TEST_F(ReflectTabTest, aDayShowsSevenLinesAndTheControlFromEightOnEachDayOnItsOwn)
{
    next.days = {day(QStringLiteral("2026-03-05"), 7), day(QStringLiteral("2026-03-04"), 8),
        day(QStringLiteral("2026-03-03"), 20)};
    auto v = view();
    v->reload();
    ReflectDay* seven = v->day(0);
    ReflectDay* eight = v->day(1);
    ReflectDay* twenty = v->day(2);
    EXPECT_EQ(seven->rows().size(), 7);
    EXPECT_FALSE(seven->showsButton());
    EXPECT_EQ(eight->rows().size(), 7);
    EXPECT_TRUE(eight->showsButton());
    EXPECT_EQ(eight->seeAll()->text(), QStringLiteral("See all 8"));

    eight->seeAll()->toggle(false);
    EXPECT_EQ(eight->rows().size(), 8);
    EXPECT_EQ(eight->seeAll()->text(), QStringLiteral("Show fewer"));
    EXPECT_TRUE(eight->seeAll()->unfolded());
    EXPECT_EQ(eight->seeAll()->animation(), QStringLiteral("standard"));
    EXPECT_EQ(twenty->rows().size(), 7) << "another day stays folded";
    EXPECT_EQ(v->fullDays(), QSet<QString>{QStringLiteral("2026-03-04")});

    // A rebuild keeps the days shown in full; a new page starts folded.
    v->reload();
    EXPECT_EQ(v->day(1)->rows().size(), 8);
    auto again = view();
    again->reload();
    EXPECT_EQ(again->day(1)->rows().size(), 7);

    v->day(1)->seeAll()->toggle(true);
    EXPECT_EQ(v->day(1)->rows().size(), 7);
    EXPECT_EQ(v->day(1)->seeAll()->animation(), QStringLiteral("none"));
}

TEST_F(ReflectTabTest, oneUnfoldedLineInTheWholeTabAndATabClickOpensItsPlace)
{
    const QDateTime at = t.clock.now().addSecs(-3600);
    ReflectData::Day today = day(QStringLiteral("2026-03-05"), 0);
    today.rows = {row(QStringLiteral("a"), 600, {tab("a", "A1", at), tab("a", "A2", at.addSecs(-60))}),
        row(QStringLiteral("b"), 300, {tab("b", "B1", at), tab("b", "B2", at.addSecs(-60))})};
    ReflectData::Day yesterday = today;
    yesterday.name = QStringLiteral("2026-03-04");
    next.days = {today, yesterday};
    auto v = view();
    v->reload();

    ReflectRowLine* a = v->day(0)->rows().at(0);
    ReflectRowLine* b = v->day(0)->rows().at(1);
    ReflectRowLine* aYesterday = v->day(1)->rows().at(0);
    EXPECT_EQ(a->identity(), QStringLiteral("2026-03-05|a"));
    EXPECT_EQ(aYesterday->identity(), QStringLiteral("2026-03-04|a"));
    EXPECT_EQ(a->help(), ReflectRowLine::actionName());

    a->toggle();
    EXPECT_TRUE(a->tabs()->isUnfolded());
    EXPECT_EQ(a->help(), QString()) << "no help while the list is open";
    b->toggle();
    EXPECT_FALSE(a->tabs()->isUnfolded());
    EXPECT_TRUE(b->tabs()->isUnfolded());
    aYesterday->toggle();
    EXPECT_FALSE(b->tabs()->isUnfolded());
    EXPECT_FALSE(a->tabs()->isUnfolded()) << "the same thread on another day is another line";

    aYesterday->tabs()->open(aYesterday->tabs()->entries().first().location());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().title, QStringLiteral("A1"));
}

TEST_F(ReflectTabTest, lineTextsFollowTimeAndTheClosedMark)
{
    struct Case {
        const char* name;
        ReflectData::Row row;
        QString time;
        bool highlights;
    } cases[] = {
        {"closed without time", row(QStringLiteral("c"), 0, {}, true), QString(), false},
        {"30 seconds", row(QStringLiteral("d"), 30, {tab("d", "D", t.clock.now())}), QStringLiteral("1 min spent"), true},
        {"hours", row(QStringLiteral("e"), 7500), QStringLiteral("2 h 05 spent"), false},
    };
    OpenThreadID unfolded;
    for (const Case& c : cases) {
        ThreadTabs tabs(c.row.thread.id, true, TabsPlace::row(10), unfolded, t.clock);
        tabs.setEntries(c.row.tabs);
        ReflectRowLine line(QStringLiteral("2026-03-05"), c.row, &tabs);
        EXPECT_EQ(line.timeText(), c.time) << c.name;
        EXPECT_EQ(line.highlights(), c.highlights) << c.name;
        EXPECT_EQ(line.closed(), c.row.closed) << c.name;
        if (!c.highlights) {
            EXPECT_EQ(line.help(), QString()) << c.name;
        }
    }
}

TEST(WeekBoxTest, fourCellsInOrderWithTheirWords)
{
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct Case {
        const char* name;
        ReflectData::Week week;
        QList<WeekBox::Cell> cells;
    } cases[] = {
        {"one thread, no time, no most", {12, 1, 0, 0, 0, std::nullopt, QStringLiteral("Monday")},
            {{"Tabs", "12", "folded into 1 thread"}, {"Closed", "0", "threads finished"},
                {"Back after a break", "0", "picked up again"}, {"Time in threads", "1 min", ""}}},
        {"thousands, two threads", {1234, 2, 3, 14, 3900, QStringLiteral("Taxes"), QStringLiteral("Monday to Friday")},
            {{"Tabs", "1,234", "folded into 2 threads"}, {"Closed", "3", "threads finished"},
                {"Back after a break", "14", "picked up again"}, {"Time in threads", "1 h 05", "most: Taxes"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeekBox::cells(c.week), c.cells) << c.name;
    QLocale::setDefault(was);
}

TEST(WeekBoxTest, oneRowWhenEachCellGetsItsWidth)
{
    EXPECT_TRUE(WeekBox::oneRow(628)); // a 900-wide window's page
    EXPECT_TRUE(WeekBox::oneRow(603));
    EXPECT_FALSE(WeekBox::oneRow(602));
    EXPECT_FALSE(WeekBox::oneRow(588)); // an 860-wide window's page
}

} // namespace
