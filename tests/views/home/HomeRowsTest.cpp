// The home tab's thread rows and the lists built from them: what each row shows and
// calls for today's, earlier and closed threads, the Earlier section's order and fold,
// and the closed list's two-row fold with its see-all control.
#include "model/ThreadStore.h"
#include "texts/Sentences.h"
#include "support/TestRuntime.h"
#include "views/home/ClosedList.h"
#include "views/home/EarlierSection.h"
#include "views/home/HomeRowList.h"
#include "views/home/HomeRows.h"
#include "views/home/SeeAllControl.h"
#include "views/threads/HomeThreadRow.h"
#include "views/threads/OpenThreadID.h"
#include "texts/PlaceTexts.h"
#include "views/threads/RestingFold.h"
#include "views/threads/ThreadTabs.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// U+2068 and U+2069 are Unicode's first strong isolate and pop directional isolate. Row texts put
// them round a title or an address, so text in a right-to-left script can't reorder the app name
// before it. Both are invisible, so an expected string without them looks right and still fails.
const QString kLeft = QString(QChar(0x2068));
const QString kRight = QString(QChar(0x2069));

// Builds an entry already matched to its thread. It ends 60 seconds after it starts, and the row
// time test relies on that minute. The title has no default, so each caller picks between no title
// (std::nullopt) and a blank one, which are separate cases for placeText.
DayEntry entry(const QString& threadID, const QDateTime& start, std::optional<QString> title,
    std::optional<QString> url = std::nullopt, const QString& app = QStringLiteral("Google Chrome"),
    const QString& bundleID = QStringLiteral("com.google.Chrome"))
{
    DayEntry e;
    e.start = start;
    e.end = start.addSecs(60);
    e.app = app;
    e.bundleID = bundleID;
    e.title = std::move(title);
    e.url = std::move(url);
    e.match.kind = Match::Kind::thread;
    // The same id is also the key under which the tests file the entry in a PlacesByThread map, so
    // keep the two equal.
    e.match.threadID = threadID;
    return e;
}

// The last place, the time of closing and the last touch stay unset here. A test sets the ones its
// case depends on, so a plain thread() stands for one with no place and no activity.
WorkThread thread(const QString& id, const QString& status = QStringLiteral("open"))
{
    WorkThread t;
    t.id = id;
    t.title = QStringLiteral("Thread ") + id;
    t.status = status;
    return t;
}

WorkThread::Location location(const QString& title)
{
    WorkThread::Location l;
    l.app = QStringLiteral("Editor");
    l.bundleID = QStringLiteral("org.example.Editor");
    l.title = title;
    return l;
}

// Records which of the page's operations a row called, with the thread's id.
struct Calls {
    QStringList log;
    // The functions returned hold a pointer to this object, so a Calls must outlive the rows that
    // were given its actions.
    HomeRows::Actions actions()
    {
        // note makes a recorder for one operation: the outer lambda takes the name, the inner one
        // is the action itself. note("pickUp") called with thread a logs "pickUp:a". The name is
        // kept as a bare pointer, which is fine for string literals only.
        auto note = [this](const char* what) {
            return [this, what](const WorkThread& t) { log.append(QLatin1String(what) + QLatin1Char(':') + t.id); };
        };
        HomeRows::Actions a;
        a.pickUpIfPlaced = note("pickUpIfPlaced");
        a.closeIfOpen = note("closeIfOpen");
        a.removeOpenThread = note("removeOpenThread");
        a.closeThreadAction = note("closeThreadAction");
        a.removeThreadAction = note("removeThreadAction");
        a.pickUp = note("pickUp");
        // Reopening is handed the id alone, not the thread, so it can't go through note.
        a.reopenThread = [this](const QString& id) { log.append(QStringLiteral("reopenThread:") + id); };
        // The place's title is logged too, which lets a test tell which tab was opened, as in
        // "openTab:busy:Tab". A place without a title ends the line at the second colon.
        a.openTab = [this](const WorkThread& t, const WorkThread::Location& place) {
            log.append(QStringLiteral("openTab:") + t.id + QLatin1Char(':') + place.title.value_or(QString()));
        };
        return a;
    }
};

struct HomeRowsTest : ::testing::Test {
    TestRuntime t;
    Calls calls;
    // Times in the tests are offsets from this clock, which the lists are given as well, so texts
    // that depend on the age of something come out the same on every run.
    QDateTime now() { return t.clock.now(); }

    // places feeds the line under a row's title and its help text, while entries feeds the row's
    // time and its tabs. recentlyLeft names the thread that may show "now", and startFrom the one
    // that may carry the tomorrow badge.
    HomeRows rows(QList<WorkThread> threads, History::PlacesByThread places = {}, History::PlacesByThread entries = {},
        std::optional<QString> recentlyLeft = std::nullopt, std::optional<QString> startFrom = std::nullopt)
    {
        // The fields are filled by position. places and entries share one type, and so do
        // recentlyLeft and startFrom, so swapping either pair would still compile and quietly
        // change what the rows show.
        return HomeRows(HomeRows::Context{std::move(threads), std::move(places), std::move(entries),
            std::move(recentlyLeft), std::move(startFrom), now(), calls.actions()});
    }
};

// The fallback works on what is left after cleaning: two spaces count as no title, and an address
// that is present but empty counts as no address. When both are gone the dot goes too, leaving the
// app name alone. Google Chrome is shortened to "Chrome", while Krita has no short form and is
// shown as given.
TEST_F(HomeRowsTest, placeTextTakesTheCleanedTitleElseTheAddressElseTheAppAlone)
{
    const QDateTime at = now();
    struct Case {
        const char* name;
        DayEntry entry;
        QString expected;
    } cases[] = {
        {"title", entry("a", at, QStringLiteral("Quarterly plan")), QStringLiteral("Chrome \u00b7 ") + kLeft + "Quarterly plan" + kRight},
        {"no title, address", entry("a", at, std::nullopt, QStringLiteral("https://example.com/x")),
            QStringLiteral("Chrome \u00b7 ") + kLeft + "https://example.com/x" + kRight},
        {"title cleans to nothing, address", entry("a", at, QStringLiteral("  "), QStringLiteral("https://example.com")),
            QStringLiteral("Chrome \u00b7 ") + kLeft + "https://example.com" + kRight},
        {"title cleans to nothing, no address", entry("a", at, QStringLiteral("  ")), QStringLiteral("Chrome")},
        {"empty address", entry("a", at, std::nullopt, QString()), QStringLiteral("Chrome")},
        {"unknown app keeps its name", entry("a", at, std::nullopt, std::nullopt, QStringLiteral("Krita"), QStringLiteral("org.kde.krita")),
            QStringLiteral("Krita")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeRows::placeText(c.entry), c.expected) << c.name;
}

// Time spent is shown in whole minutes, and from an hour on as hours with two-digit minutes: 1500
// s is "25 min spent", 3900 s is 65 minutes and so "1 h 05 spent". The badge goes to a alone,
// because startFrom names it.
TEST_F(HomeRowsTest, todayRowOfAnOpenThreadCarriesTimeSpentAndTheTomorrowBadge)
{
    WorkThread a = thread(QStringLiteral("a"));
    a.lastLocation = location(QStringLiteral("notes.md"));
    WorkThread b = thread(QStringLiteral("b"));
    b.lastLocation = location(QStringLiteral("b.md"));
    const HomeRows r = rows({a, b}, {}, {}, std::nullopt, QStringLiteral("a"));

    struct Case {
        QString id;
        qint64 seconds;
        QString time;
        bool tomorrow;
    } cases[] = {
        {QStringLiteral("a"), 1500, QStringLiteral("25 min spent"), true},
        // A visit still open has no seconds yet: at least a minute spent.
        {QStringLiteral("b"), 0, QStringLiteral("1 min spent"), false},
        {QStringLiteral("b"), 3900, QStringLiteral("1 h 05 spent"), false},
    };
    for (const Case& c : cases) {
        const auto row = r.todayRow(History::ThreadDay{c.id, c.seconds, {}, std::nullopt});
        // todayRow returns an optional, so this has to stop the test before the row is read.
        ASSERT_TRUE(row) << c.id.toStdString();
        EXPECT_EQ(row->options.time, c.time);
        EXPECT_EQ(row->options.tomorrow, c.tomorrow);
        EXPECT_FALSE(row->options.quiet);
        EXPECT_FALSE(row->options.reopenOnly);
        EXPECT_TRUE(row->tabs.has_value());
    }
    // todayRow looks the id up among the context's threads. One that isn't there gives no row at
    // all, even with 600 seconds spent on it.
    EXPECT_FALSE(r.todayRow(History::ThreadDay{QStringLiteral("gone"), 600, {}, std::nullopt}));
}

TEST_F(HomeRowsTest, todayRowOfAThreadClosedTodayIsQuietAndReopensThroughTheDecisionWritingAction)
{
    WorkThread c = thread(QStringLiteral("c"), QStringLiteral("closed"));
    c.closedAt = now().addSecs(-600);
    c.lastLocation = location(QStringLiteral("c.md"));
    // startFrom names the closed thread on purpose: being closed must win over the tomorrow badge.
    const HomeRows r = rows({c}, {}, {}, std::nullopt, QStringLiteral("c"));

    const auto row = r.todayRow(History::ThreadDay{QStringLiteral("c"), 1200, {}, std::nullopt});
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->options.quiet);
    EXPECT_TRUE(row->options.reopenOnly);
    EXPECT_TRUE(row->options.canOpen);
    EXPECT_FALSE(row->options.tomorrow);
    // A closed row has no tabs value at all, unlike an open thread without places, whose tabs are
    // present but empty.
    EXPECT_FALSE(row->tabs);
    EXPECT_EQ(row->options.sub, QStringLiteral("Closed today"));
    EXPECT_FALSE(row->options.subHelp);
    EXPECT_EQ(row->options.time, QStringLiteral("20 min spent"));

    row->actions.open();
    row->actions.close();
    row->actions.remove();
    // Three calls leave two entries, so open and close between them reopen the thread once. From
    // the Today list that goes through closeThreadAction and not reopenThread, and the removal
    // uses removeThreadAction, not the removeOpenThread of open rows.
    EXPECT_EQ(calls.log, (QStringList{QStringLiteral("closeThreadAction:c"), QStringLiteral("removeThreadAction:c")}));
}

// The line under the title is chosen in three steps: the newest recent place, else the thread's
// last location, else "No place yet". In the last case the row can't be opened either.
TEST_F(HomeRowsTest, openThreadRowLineFollowsRecentPlacesThenTheLastPlace)
{
    const QDateTime at = now().addSecs(-3600);
    WorkThread none = thread(QStringLiteral("none"));
    WorkThread placed = thread(QStringLiteral("placed"));
    placed.lastLocation = location(QStringLiteral("draft.md"));
    WorkThread two = thread(QStringLiteral("two"));
    // old.md must not turn up in the row, because recent places take precedence over the last
    // location.
    two.lastLocation = location(QStringLiteral("old.md"));
    // The places are given newest first, and the row takes the first one as its line without
    // needing the rest.
    const History::PlacesByThread places{{QStringLiteral("two"),
        {entry(QStringLiteral("two"), at, QStringLiteral("Newer")), entry(QStringLiteral("two"), at.addSecs(-60), QStringLiteral("Older"))}}};
    const HomeRows r = rows({none, placed, two}, places);

    const auto noPlace = r.earlierRow(none, false);
    EXPECT_EQ(noPlace.options.sub, QStringLiteral("No place yet"));
    EXPECT_FALSE(noPlace.options.canOpen);
    EXPECT_FALSE(noPlace.options.subHelp);
    EXPECT_TRUE(noPlace.tabs->entries.isEmpty());

    const auto last = r.earlierRow(placed, false);
    // The expected text comes from the shared placeText for locations, so this checks which source
    // was chosen and not its wording.
    EXPECT_EQ(last.options.sub, placeText(*placed.lastLocation));
    EXPECT_TRUE(last.options.canOpen);
    EXPECT_FALSE(last.options.subHelp);

    const auto both = r.earlierRow(two, false);
    const QString newer = QStringLiteral("Chrome \u00b7 ") + kLeft + "Newer" + kRight;
    const QString older = QStringLiteral("Chrome \u00b7 ") + kLeft + "Older" + kRight;
    EXPECT_EQ(both.options.sub, newer);
    // The help text lists the places one to a line, the shown one included. It is set here because
    // there are two; a row with a single source of text has none.
    EXPECT_EQ(both.options.subHelp, newer + QLatin1Char('\n') + older);
}

// "now" needs two things at once: the thread is the one named by recentlyLeft, and it is still
// open. Any other row takes its time from the thread's latest entry.
TEST_F(HomeRowsTest, earlierRowTimeIsNowOnlyForTheOpenThreadJustLeft)
{
    const QDateTime at = now().addSecs(-3 * 3600);
    WorkThread left = thread(QStringLiteral("left"));
    WorkThread other = thread(QStringLiteral("other"));
    WorkThread closedLeft = thread(QStringLiteral("closedLeft"), QStringLiteral("closed"));
    const History::PlacesByThread entries{
        {QStringLiteral("left"), {entry(QStringLiteral("left"), at, QStringLiteral("A"))}},
        {QStringLiteral("other"), {entry(QStringLiteral("other"), at, QStringLiteral("B"))}},
        {QStringLiteral("closedLeft"), {entry(QStringLiteral("closedLeft"), at, QStringLiteral("C"))}},
    };
    // An entry's activity is dated by its end, hence the 60 seconds that entry() adds to the
    // start.
    const QString earlierToday = rowTimeText(at.addSecs(60), now());

    EXPECT_EQ(rows({left, other}, {}, entries, QStringLiteral("left")).earlierRow(left, false).options.time, QStringLiteral("now"));
    EXPECT_EQ(rows({left, other}, {}, entries, QStringLiteral("left")).earlierRow(other, false).options.time, earlierToday);
    // A recently left thread that is no longer open does not count.
    EXPECT_EQ(rows({closedLeft}, {}, entries, QStringLiteral("closedLeft")).earlierRow(closedLeft, false).options.time,
        earlierToday);
    // No activity at all: no time.
    EXPECT_EQ(rows({other}).earlierRow(thread(QStringLiteral("x")), false).options.time, QString());
    // The Today list's time text wins over "now".
    WorkThread l = left;
    l.lastLocation = location(QStringLiteral("l"));
    EXPECT_EQ(rows({l}, {}, entries, QStringLiteral("left"))
                  .todayRow(History::ThreadDay{QStringLiteral("left"), 120, {}, std::nullopt})
                  ->options.time,
        QStringLiteral("2 min spent"));
}

// The second argument of earlierRow says whether the thread is resting, and that alone makes the
// open thread's row quiet. startFrom names a here, yet its earlier row stays without the badge
// that a Today row would carry.
TEST_F(HomeRowsTest, restingRowsAreQuietAndEarlierRowsNeverShowTomorrow)
{
    WorkThread a = thread(QStringLiteral("a"));
    const HomeRows r = rows({a}, {}, {}, std::nullopt, QStringLiteral("a"));
    EXPECT_TRUE(r.earlierRow(a, true).options.quiet);
    EXPECT_FALSE(r.earlierRow(a, false).options.quiet);
    EXPECT_FALSE(r.earlierRow(a, false).options.tomorrow);
}

// A thread without recent entries still gets one tab, made from its last location. Opening that
// tab picks up the whole thread, while a tab that comes from an entry is opened by itself with its
// own place.
TEST_F(HomeRowsTest, aTabMadeFromTheLastPlacePicksTheThreadUpWhileRecentTabsOpenThemselves)
{
    WorkThread lone = thread(QStringLiteral("lone"));
    lone.lastLocation = location(QStringLiteral("only.md"));
    WorkThread busy = thread(QStringLiteral("busy"));
    busy.lastLocation = location(QStringLiteral("x.md"));
    const History::PlacesByThread entries{
        {QStringLiteral("busy"), {entry(QStringLiteral("busy"), now().addSecs(-60), QStringLiteral("Tab"))}}};
    const HomeRows r = rows({lone, busy}, {}, entries);

    const auto loneRow = r.earlierRow(lone, false);
    ASSERT_EQ(loneRow.tabs->entries.size(), 1);
    loneRow.tabs->open(loneRow.tabs->entries.first().location());
    const auto busyRow = r.earlierRow(busy, false);
    // busy also has a last location, x.md, but once there are entries it adds no tab, so the count
    // stays at one.
    ASSERT_EQ(busyRow.tabs->entries.size(), 1);
    busyRow.tabs->open(busyRow.tabs->entries.first().location());
    // For an open thread the three row actions go to the operations pickUpIfPlaced, closeIfOpen
    // and removeOpenThread, in the order called here.
    busyRow.actions.open();
    busyRow.actions.close();
    busyRow.actions.remove();

    EXPECT_EQ(calls.log, (QStringList{QStringLiteral("pickUp:lone"), QStringLiteral("openTab:busy:Tab"),
                             QStringLiteral("pickUpIfPlaced:busy"), QStringLiteral("closeIfOpen:busy"),
                             QStringLiteral("removeOpenThread:busy")}));
}

// Here the status is "dropped", not "closed", and the row is quiet and reopen-only all the same.
// It shows when the thread was closed in place of a time, and it reopens through reopenThread,
// where a thread closed today goes through closeThreadAction.
TEST_F(HomeRowsTest, closedRowReopensThroughTheBrainWithoutTodaysDecision)
{
    WorkThread c = thread(QStringLiteral("c"), QStringLiteral("dropped"));
    c.closedAt = now().addDays(-1);
    const auto row = rows({c}).closedThreadRow(c);
    EXPECT_TRUE(row.options.quiet);
    EXPECT_TRUE(row.options.reopenOnly);
    EXPECT_TRUE(row.options.time.isEmpty());
    EXPECT_EQ(row.options.sub, closedWhenText(c, now()));
    EXPECT_FALSE(row.tabs);
    row.actions.open();
    row.actions.close();
    row.actions.remove();
    EXPECT_EQ(calls.log, (QStringList{QStringLiteral("reopenThread:c"), QStringLiteral("removeThreadAction:c")}));
}

// A thread's activity is its latest entry or, lacking one, its lastTouched. That puts touched, at
// three days ago, between recent at ten minutes and older at five days.
TEST_F(HomeRowsTest, earlierOrderIsNewestActivityFirstWithNoActivityLastAndTiesInStoredOrder)
{
    const QDateTime at = now();
    WorkThread never = thread(QStringLiteral("never"));
    WorkThread touched = thread(QStringLiteral("touched"));
    touched.lastTouched = at.addDays(-3);
    WorkThread recent = thread(QStringLiteral("recent"));
    WorkThread older = thread(QStringLiteral("older"));
    WorkThread never2 = thread(QStringLiteral("never2"));
    const History::PlacesByThread entries{
        {QStringLiteral("recent"), {entry(QStringLiteral("recent"), at.addSecs(-600), QStringLiteral("A"))}},
        {QStringLiteral("older"), {entry(QStringLiteral("older"), at.addDays(-5), QStringLiteral("B"))}},
    };
    // never comes first here and must end up behind every thread with activity, yet still ahead of
    // never2, so the sort has to be stable.
    const QList<WorkThread> given{never, touched, recent, older, never2};

    auto ids = [](const QList<WorkThread>& list) {
        QStringList out;
        for (const auto& t : list)
            out.append(t.id);
        return out;
    };
    // Splitting keeps the sorted order in both halves: with older and touched resting, the resting
    // half reads touched, older. The caption counts the active half, and with nothing active there
    // is no caption instead of "0 open".
    struct Case {
        const char* name;
        QSet<QString> resting;
        QStringList active;
        QStringList restingOut;
        std::optional<QString> caption;
    } cases[] = {
        {"none rests", {}, {"recent", "touched", "older", "never", "never2"}, {}, QStringLiteral("5 open")},
        {"some rest", {"older", "touched"}, {"recent", "never", "never2"}, {"touched", "older"}, QStringLiteral("3 open")},
        {"all rest", {"never", "touched", "recent", "older", "never2"}, {}, {"recent", "touched", "older", "never", "never2"},
            std::nullopt},
    };
    for (const Case& c : cases) {
        const auto split = EarlierSection::sortAndSplit(given, c.resting, entries);
        EXPECT_EQ(ids(split.active), c.active) << c.name;
        EXPECT_EQ(ids(split.resting), c.restingOut) << c.name;
        EXPECT_EQ(EarlierSection::captionText(split.active.size()), c.caption) << c.name;
    }
}

TEST(SeeAllControlTest, textCountsTheWholeListWhileFolded)
{
    EXPECT_EQ(SeeAllControl::closedSeeAllText(3, false), QStringLiteral("See all 3"));
    // The number is written without a grouping separator, even in the thousands.
    EXPECT_EQ(SeeAllControl::todaySeeAllText(12000, false), QStringLiteral("See all 12000"));
    EXPECT_EQ(SeeAllControl::closedSeeAllText(3, true), QStringLiteral("Show fewer"));

    bool on = false;
    // The control keeps no fold state of its own. It reads the flag through the first function and
    // writes it through the second, so the flag must outlive the control.
    SeeAllControl control([&] { return on; }, [&](bool v) { on = v; });
    // Passing true turns the animation off. Otherwise the direction decides: unfolding gives
    // "standard" and folding back gives "quick". The three toggles take the flag to true, false
    // and true again.
    control.toggle(false);
    EXPECT_TRUE(on);
    EXPECT_EQ(control.animation(), QStringLiteral("standard"));
    control.toggle(false);
    EXPECT_EQ(control.animation(), QStringLiteral("quick"));
    control.toggle(true);
    EXPECT_EQ(control.animation(), QStringLiteral("none"));
    EXPECT_TRUE(on);
}

// The lists over a real store, as the page uses them.
struct HomeRowListsTest : HomeRowsTest {
    // The store uses the runtime of the base fixture, which is built before it and destroyed after
    // it.
    ThreadStore store{t.rt()};
    OpenThreadID openTabs;

    static QList<WorkThread> closedThreads(int n)
    {
        QList<WorkThread> out;
        for (int i = 0; i < n; ++i)
            out.append(thread(QStringLiteral("c%1").arg(i), QStringLiteral("closed")));
        return out;
    }
};

// Folded, the list shows at most two rows; unfolded, at most 200. With 250 threads the control
// says "See all 250", the full count, though 200 rows are what unfolding brings. With two threads
// there is nothing to unfold, so the button is hidden while its text is still kept up to date.
TEST_F(HomeRowListsTest, closedListShowsTwoRowsThenAllUpTo200WithTheControlFromThreeOn)
{
    struct Case {
        int threads;
        int folded;
        bool button;
        int unfolded;
        QString text;
    } cases[] = {
        {2, 2, false, 2, QStringLiteral("See all 2")},
        {3, 2, true, 3, QStringLiteral("See all 3")},
        {250, 2, true, 200, QStringLiteral("See all 250")},
    };
    for (const Case& c : cases) {
        // The flag is declared inside the loop so that each case starts folded.
        bool showAll = false;
        ClosedList list(store, openTabs, t.clock, [&] { return showAll; }, [&](bool v) { showAll = v; });
        const QList<WorkThread> closed = closedThreads(c.threads);
        list.update(closed, rows(closed));
        EXPECT_EQ(list.rows()->count(), c.folded) << c.threads;
        EXPECT_EQ(list.showsButton(), c.button) << c.threads;
        EXPECT_EQ(list.seeAll()->text(), c.text) << c.threads;
        EXPECT_EQ(list.rows()->ids().first(), QStringLiteral("c0"));

        // The toggle alone must refill the rows; no update() follows before the count is read.
        list.seeAll()->toggle(false);
        EXPECT_EQ(list.rows()->count(), c.unfolded) << c.threads;
        EXPECT_EQ(list.seeAll()->text(), QStringLiteral("Show fewer"));
        EXPECT_TRUE(list.seeAll()->unfolded());
        EXPECT_TRUE(list.rows()->rowAt(0)->reopenOnly());
    }
}

// Hiding the button must not write to the flag. When the list grows from two to five, all five
// rows appear without another toggle, because the reader had left it unfolded.
TEST_F(HomeRowListsTest, closedListKeepsItsFlagWhenItShrinksBelowThree)
{
    bool showAll = true;
    ClosedList list(store, openTabs, t.clock, [&] { return showAll; }, [&](bool v) { showAll = v; });
    list.update(closedThreads(2), rows(closedThreads(2)));
    EXPECT_FALSE(list.showsButton());
    EXPECT_TRUE(showAll);
    list.update(closedThreads(5), rows(closedThreads(5)));
    EXPECT_EQ(list.rows()->count(), 5);
}

TEST_F(HomeRowListsTest, earlierSectionListsRestingRowsOnlyWhileTheFoldIsOpen)
{
    WorkThread a = thread(QStringLiteral("a"));
    WorkThread b = thread(QStringLiteral("b"));
    WorkThread c = thread(QStringLiteral("c"));
    bool showResting = false;
    EarlierSection section(store, openTabs, t.clock, [&] { return showResting; }, [&](bool v) { showResting = v; });

    section.update({a, b, c}, {QStringLiteral("b"), QStringLiteral("c")}, rows({a, b, c}));
    EXPECT_EQ(section.caption(), QStringLiteral("1 open"));
    // The rule separates active rows from the fold, so it needs both. It goes away when everything
    // rests and also when nothing does.
    EXPECT_TRUE(section.showsRule());
    EXPECT_TRUE(section.showsFold());
    // The fold counts the resting threads even while their rows aren't listed.
    EXPECT_EQ(section.fold()->count(), 2);
    EXPECT_EQ(section.activeRows()->ids(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(section.restingRows()->count(), 0);

    // Opening the fold fills the resting rows at once from the last update(). None of these
    // threads has any activity, so they stay in the order given.
    section.fold()->toggle(false);
    EXPECT_TRUE(showResting);
    EXPECT_EQ(section.restingRows()->ids(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_DOUBLE_EQ(section.restingRows()->rowAt(0)->nameOpacity(), 0.6);

    // Everything rests: no caption and no rule, the fold alone, still open.
    section.update({a, b, c}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, rows({a, b, c}));
    EXPECT_EQ(section.caption(), QString());
    EXPECT_FALSE(section.showsRule());
    EXPECT_EQ(section.restingRows()->count(), 3);

    // Nothing rests: no fold, and the flag keeps its value.
    section.update({a, b, c}, {}, rows({a, b, c}));
    EXPECT_FALSE(section.showsFold());
    EXPECT_FALSE(section.showsRule());
    EXPECT_EQ(section.restingRows()->count(), 0);
    EXPECT_TRUE(showResting);
}

// The row data is built afresh for the second sync, so the unfolded tabs and the hover can survive
// only if the list matches rows by thread and keeps its own objects.
TEST_F(HomeRowListsTest, rowListKeepsTheUnfoldedTabsAndHoverAcrossRebuilds)
{
    WorkThread a = thread(QStringLiteral("a"));
    a.lastLocation = location(QStringLiteral("a.md"));
    const History::PlacesByThread entries{
        {QStringLiteral("a"), {entry(QStringLiteral("a"), now().addSecs(-60), QStringLiteral("Tab")),
                                  entry(QStringLiteral("a"), now().addSecs(-120), QStringLiteral("Other tab"))}}};
    HomeRowList list(store, openTabs, t.clock);
    list.sync({rows({a}, {}, entries).earlierRow(a, false)});
    ThreadTabs* tabs = list.tabsOf(QStringLiteral("a"));
    ASSERT_TRUE(tabs);
    tabs->toggle();
    ASSERT_TRUE(tabs->isUnfolded());
    list.rowAt(0)->setHover(true);

    list.sync({rows({a}, {}, entries).earlierRow(a, false)});
    // Comparing pointers matters here: a new object with the same state copied over would still
    // make QML rebuild whatever is bound to the tabs.
    EXPECT_EQ(list.tabsOf(QStringLiteral("a")), tabs);
    EXPECT_TRUE(tabs->isUnfolded());
    EXPECT_TRUE(list.rowAt(0)->hover());
    EXPECT_EQ(list.rowAt(0)->tabs(), tabs);
    EXPECT_EQ(list.data(list.index(0), HomeRowList::ThreadIDRole).toString(), QStringLiteral("a"));
}

// A rebuild with the same threads keeps every row object (QML keeps its delegates and
// a rename in progress); a changed thread gets a new row in the same place, signalled
// for that row alone; a thread that leaves takes its row with it.
TEST_F(HomeRowListsTest, rowListKeepsUnchangedRowsAndReplacesOnlyChangedOnes)
{
    QList<WorkThread> threads;
    for (const char* id : {"a", "b", "c"}) {
        WorkThread w = thread(QString::fromLatin1(id));
        w.lastLocation = location(QStringLiteral("notes.md"));
        threads.append(w);
    }
    // Builds the rows from a Context of its own, since rows() is tied to the fixture's log. The
    // calls parameter hides that member and lets each sync name the log its actions write to.
    const auto earlier = [&](const QList<WorkThread>& ts, Calls& calls) {
        const HomeRows r(HomeRows::Context{ts, {}, {}, std::nullopt, std::nullopt, now(), calls.actions()});
        QList<HomeRows::Row> out;
        for (const WorkThread& w : ts)
            out.append(r.earlierRow(w, false));
        return out;
    };
    HomeRowList list(store, openTabs, t.clock);
    QList<std::pair<int, int>> changed;
    int resets = 0;
    int counts = 0;
    QObject::connect(&list, &QAbstractItemModel::dataChanged, &list,
        [&](const QModelIndex& top, const QModelIndex& bottom) { changed.append({top.row(), bottom.row()}); });
    QObject::connect(&list, &QAbstractItemModel::modelReset, &list, [&] { ++resets; });
    QObject::connect(&list, &HomeRowList::countChanged, &list, [&] { ++counts; });
    list.sync(earlier(threads, calls));
    // A QPointer turns null when its row object is destroyed, so the test can later tell a row
    // that was deleted from one merely dropped from the list.
    QPointer<HomeThreadRow> a = list.rowAt(0), b = list.rowAt(1), c = list.rowAt(2);
    b->setHover(true);
    // Drops what the first fill signalled, so that the counts below belong to the later syncs
    // alone.
    changed.clear();
    resets = counts = 0;

    // The same threads again, through another page's operations.
    Calls later;
    // The new actions write to another log, but that doesn't count as a change: the rows stay and
    // nothing is signalled, while the actions inside them are replaced.
    list.sync(earlier(threads, later));
    EXPECT_EQ(list.rowAt(0), a);
    EXPECT_EQ(list.rowAt(1), b);
    EXPECT_EQ(list.rowAt(2), c);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(resets, 0);
    // A kept row calls the operations it was last given.
    list.rowAt(0)->openIfAllowed();
    EXPECT_EQ(later.log, QStringList{QStringLiteral("pickUpIfPlaced:a")});
    EXPECT_TRUE(calls.log.isEmpty());

    // b is renamed: a new row for b alone, with b's hover.
    threads[1].title = QStringLiteral("Renamed");
    list.sync(earlier(threads, later));
    // Rows let go with deleteLater() are destroyed when their DeferredDelete event is delivered.
    // No event loop runs here, so the events are sent by hand; without this b would not be null
    // yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.rowAt(0), a);
    EXPECT_EQ(list.rowAt(2), c);
    ASSERT_NE(list.rowAt(1), nullptr);
    EXPECT_NE(list.rowAt(1), b.data());
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(list.rowAt(1)->title(), QStringLiteral("Renamed"));
    EXPECT_TRUE(list.rowAt(1)->hover());
    EXPECT_EQ(changed, (QList<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(counts, 0);

    // c moves to the top: the same rows, one move, no reset, so QML can show it moving.
    QList<std::pair<int, int>> moves;
    // Qt reports a move as the source row and the row it is placed before, both counted before the
    // move, so taking the last of three to the top is {2, 0}.
    QObject::connect(&list, &QAbstractItemModel::rowsMoved, &list,
        [&](const QModelIndex&, int first, int, const QModelIndex&, int to) { moves.append({first, to}); });
    // The old pointer became null with the replaced row, so b has to be set to the new one before
    // it can be compared again.
    b = list.rowAt(1);
    changed.clear();
    threads.move(2, 0);
    list.sync(earlier(threads, later));
    EXPECT_EQ(list.ids(), (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(list.rowAt(0), c);
    EXPECT_EQ(list.rowAt(1), a);
    EXPECT_EQ(list.rowAt(2), b);
    EXPECT_EQ(moves, (QList<std::pair<int, int>>{{2, 0}}));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(resets, 0);

    // c leaves and d comes: c's row goes, d's is inserted, the others stay.
    QList<std::pair<int, int>> removed;
    QList<std::pair<int, int>> inserted;
    QObject::connect(&list, &QAbstractItemModel::rowsRemoved, &list,
        [&](const QModelIndex&, int first, int last) { removed.append({first, last}); });
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, &list,
        [&](const QModelIndex&, int first, int last) { inserted.append({first, last}); });
    // The threads go from c, a, b to a, b, d. c is removed at row 0 first, which leaves two rows,
    // so d is inserted at row 2 and not 3.
    threads.removeFirst();
    WorkThread d = thread(QStringLiteral("d"));
    d.lastLocation = location(QStringLiteral("plan.md"));
    threads.append(d);
    list.sync(earlier(threads, later));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.ids(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_EQ(list.rowAt(0), a);
    EXPECT_EQ(list.rowAt(1), b);
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(removed, (QList<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(inserted, (QList<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(counts, 0) << "as many rows as before";
    // Still the one move from before: a and b slide up because c was removed, and that must not be
    // signalled as moves of their own.
    EXPECT_EQ(moves.size(), 1);
}

} // namespace
