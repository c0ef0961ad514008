// The Home tab's page model over real stores: the page's form and blocks, closing and
// reopening with its undo, the settling delay, a thread started by name and the
// coalesced refresh.
#include "design/Theme.h"
#include "model/AppState.h"
#include "model/DayLog.h"
#include "model/SeenLog.h"
#include "views/threads/HomeThreadRow.h"
#include "sorting/BrainFixture.h"
#include "views/cards/ReopenBlock.h"
#include "views/home/HomeRowList.h"
#include "views/home/SeeAllControl.h"
#include "views/home/HomeTabView.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Runs the Home tab's page model against the stores that BrainFixture sets up, with only the
// pick-up action replaced by a recorder. A test usually fills the stores, makes the page, acts on
// the page or a store, calls settle() so that the pending refresh runs, and then reads the page's
// lists. Timed behaviour is driven by hand: delays fires the timers, while t.clock supplies the
// times written into threads. The stores outlive a page, so tests can drop or replace the page and
// check what remains.
struct HomeTabFixture : ::testing::Test, BrainFixture {
    // Declared before page, so it is destroyed after it; the page is built over this object.
    std::unique_ptr<AppState> state;
    HomeTabView::Actions actions;
    std::unique_ptr<HomeTabView> page;
    // Ids handed to the pickUp action, in call order.
    QStringList pickedUp;

    HomeTabFixture()
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        actions.pickUp = [this](const WorkThread& w) { pickedUp << w.id; };
    }

    ~HomeTabFixture() override
    {
        // The page goes first, then settle() lets queued work run while the stores still exist.
        // Members and base fixtures are destroyed only after this body ends.
        page.reset();
        settle();
    }

    HomeTabView& makePage()
    {
        // The new page is built before the old one is destroyed, so for a moment both exist over
        // the same stores. A reference from an earlier makePage() call is dangling after this.
        page = std::make_unique<HomeTabView>(HomeTabView::Stores{t.rt(), *brain, *store, *state, *layer, delays},
            actions, false, false);
        return *page;
    }

    // Entries of today matched to these threads, one minute each.
    void workedToday(const QStringList& ids)
    {
        // Entries are appended to the day log, so a second call adds to what the first one wrote.
        DayLog& log = brain->dayLog();
        log.rollIfNeeded();
        // The first entry starts an hour before now and the others follow without gaps. Up to
        // sixty ids therefore end no later than the current time.
        QDateTime at = t.clock.now().addSecs(-3600);
        for (const QString& id : ids) {
            DayEntry e;
            e.start = at;
            e.end = at.addSecs(60);
            e.app = QStringLiteral("Editor");
            e.bundleID = QStringLiteral("org.example.Editor");
            e.title = QStringLiteral("Doc of ") + id;
            e.match = threadMatch(id, Match::Label::confirmed, 1.0, QStringLiteral("rule"));
            log.day().entries.append(e);
            at = at.addSecs(60);
        }
        log.save();
    }

    WorkThread closedThread(const QString& id, int daysAgo)
    {
        WorkThread w = makeThreadRecord(id, id.toUpper(), QStringLiteral("closed"));
        // Counted back from the test clock, so 0 means closed right now.
        w.closedAt = t.clock.now().addDays(-daysAgo);
        return w;
    }
};

TEST_F(HomeTabFixture, FormFollowsTheStore)
{
    HomeTabView& p = makePage();
    // An empty store is what makes a first run. The removed thread added next is enough to end it,
    // although the page has no open or closed thread to show.
    EXPECT_TRUE(p.firstRun());
    EXPECT_EQ(p.sightingLine(), QStringLiteral("Waiting for your first window…"));

    // Only removed threads: the thread page with the pick-up block, not the all-closed one.
    addThreads({makeThreadRecord("gone", "Gone", "dismissed")});
    settle();
    EXPECT_FALSE(p.firstRun());
    EXPECT_FALSE(p.allClosed());

    // One closed thread: all closed on top, no Earlier, and the block lists it.
    addThreads({closedThread("a", 1)});
    settle();
    EXPECT_TRUE(p.allClosed());
    EXPECT_NE(p.allClosedBlock(), nullptr);
    EXPECT_TRUE(p.earlierThreads().isEmpty());
    // The only closed thread is already in the all-closed block, so the closed section has nothing
    // left to list.
    EXPECT_FALSE(p.closedShown());
}

TEST_F(HomeTabFixture, ThreadsTouchedTodayLeaveEarlierForToday)
{
    addThreads({makeThreadRecord("a", "A"), makeThreadRecord("b", "B")});
    HomeTabView& p = makePage();
    // No thread has an entry yet, so both are in Earlier in store order and Today shows its empty
    // text.
    EXPECT_EQ(p.earlierIDs(), QStringList({"a", "b"}));
    EXPECT_TRUE(p.todayEmptyText());

    workedToday({"b"});
    settle();
    EXPECT_EQ(p.earlierIDs(), QStringList({"a"}));
    // The plain lists and the row model are filled separately from the view's point of view, so
    // both are checked for the same thread.
    EXPECT_EQ(p.todayLists().shown.size(), 1);
    EXPECT_EQ(p.todayRows()->ids(), QStringList({"b"}));
    EXPECT_FALSE(p.todayEmptyText());
}

TEST_F(HomeTabFixture, ReopenBlockOnlyWhileItsThreadIsInTheStore)
{
    addThreads({makeThreadRecord("a", "A"), closedThread("b", 1)});
    HomeTabView& p = makePage();
    brain->noteReopened(QStringLiteral("b"));
    settle();
    ASSERT_NE(p.reopenBlock(), nullptr);

    // "b" was added last, so removeLast() takes away exactly the reopened thread.
    store->edit([](QList<WorkThread>& list) { list.removeLast(); });
    settle();
    EXPECT_EQ(p.reopenBlock(), nullptr);
    EXPECT_TRUE(brain->reopened().has_value()); // left as it was
}

TEST_F(HomeTabFixture, ClosingOffersAnUndoThatPutsEverythingBack)
{
    struct Case {
        // Shown by SCOPED_TRACE when a case fails.
        const char* name;
        // What happens between the close and the undo.
        std::function<void(HomeTabFixture&)> between;
        // Empty when the thread is no longer in the store. In the two fields below, nullopt means
        // that no decision or no pick for tomorrow is recorded.
        QString statusAfterUndo;
        std::optional<QString> decisionAfterUndo;
        std::optional<QString> startAfterUndo;
    };
    // The undo acts only on a thread that is still there and still closed. If it was removed or
    // has gone, the status, the "closed" decision and the cleared pick stay as they are. Losing
    // the page makes no difference, so the undo must not depend on it.
    const QList<Case> cases = {
        {"undo right away", [](HomeTabFixture&) {}, "open", "open", "a"},
        {"thread removed by the user meanwhile",
            [](HomeTabFixture& f) { f.brain->removeThread(*f.store->threadWithID(QStringLiteral("a"))); }, "dismissed",
            "closed", std::nullopt},
        {"thread gone from the store meanwhile",
            [](HomeTabFixture& f) { f.store->edit([](QList<WorkThread>& l) { l.removeFirst(); }); }, QString(),
            "closed", std::nullopt},
        {"page gone before the undo", [](HomeTabFixture& f) { f.page.reset(); }, "open", "open", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkThread a = makeThreadRecord("a", "Tax return");
        addThreads({a, makeThreadRecord("b", "B")});
        // Picking "a" for tomorrow gives the close something to clear and the undo something to
        // restore. Clearing the decisions removes what the previous case left behind.
        state->editToday([](Day& d) {
            d.startFrom = QStringLiteral("a");
            d.decisions.clear();
        });
        HomeTabView& p = makePage();
        // The test clock moves only when told to, so the stored closing time can be compared
        // exactly.
        const QDateTime closedAt = t.clock.now();

        p.closeOrReopen(QStringLiteral("a"));
        EXPECT_EQ(thread("a")->status, QStringLiteral("closed"));
        EXPECT_EQ(thread("a")->closedAt, closedAt);
        EXPECT_TRUE(p.settling().contains(QStringLiteral("a")));
        ASSERT_TRUE(brain->undoOffer());
        EXPECT_EQ(brain->undoOffer()->text, QStringLiteral("Tax return is closed."));
        EXPECT_EQ(state->today().decisions.value(QStringLiteral("a")), QStringLiteral("closed"));
        EXPECT_FALSE(state->today().startFrom); // the pick for tomorrow went with it

        // The offer's own action, kept: the removal offers an undo of its own.
        const std::function<void()> undo = brain->undoOffer()->undo;
        c.between(*this);
        // Moves the clock between close and undo, so reopenedAt can be told apart from the closing
        // time.
        t.clock.advance(5);
        undo();
        const auto after = thread("a");
        EXPECT_EQ(after ? after->status : QString(), c.statusAfterUndo);
        if (c.statusAfterUndo == QLatin1String("open")) {
            EXPECT_EQ(after->reopenedAt, t.clock.now());
        }
        // A missing key reads as an empty string, which is turned into nullopt to match the table.
        const auto decision = state->today().decisions.value(QStringLiteral("a"));
        EXPECT_EQ(decision.isEmpty() ? std::nullopt : std::optional<QString>(decision), c.decisionAfterUndo);
        EXPECT_EQ(state->today().startFrom, c.startAfterUndo);
        // One second is longer than the 0.8 second settling delay, so this case's timer does not
        // run into the next one.
        delays.advance(1);
        page.reset();
    }
}

TEST_F(HomeTabFixture, ClosingAThreadNoLongerStoredChangesNothing)
{
    addThreads({makeThreadRecord("a", "A")});
    HomeTabView& p = makePage();
    // There is no settle() after this edit, so the page has had no turn to refresh. The close has
    // to look in the store and not rely on the page's own lists.
    store->edit([](QList<WorkThread>& l) { l.clear(); });
    p.closeOrReopen(QStringLiteral("a"));
    EXPECT_FALSE(brain->undoOffer());
    EXPECT_TRUE(p.settling().isEmpty());
    EXPECT_TRUE(state->today().decisions.isEmpty());
    // No settling delay was started for the missing thread.
    EXPECT_EQ(delays.pendingCount(), 0u);
}

TEST_F(HomeTabFixture, RowActionsDecideOnTheStoredThreadNotTheRowsCopy)
{
    // One closed, one removed and one open thread, so each action meets a status it must refuse or
    // treat differently.
    addThreads({closedThread("c", 1), makeThreadRecord("d", "D", "dismissed"), makeThreadRecord("o", "O")});
    HomeTabView& p = makePage();

    // "Close" on a row whose thread closed meanwhile reopens nothing.
    p.closeIfOpen(QStringLiteral("c"));
    EXPECT_EQ(thread("c")->status, QStringLiteral("closed"));

    // Reopening from a closed row writes "open" and offers no undo; a removed thread stays removed.
    p.closeThreadAction(QStringLiteral("c"));
    EXPECT_EQ(thread("c")->status, QStringLiteral("open"));
    EXPECT_EQ(state->today().decisions.value(QStringLiteral("c")), QStringLiteral("open"));
    EXPECT_FALSE(brain->undoOffer());
    // The removed thread is refused before anything is written: its status stays and no decision
    // is recorded for it.
    p.closeThreadAction(QStringLiteral("d"));
    EXPECT_EQ(thread("d")->status, QStringLiteral("dismissed"));
    EXPECT_FALSE(state->today().decisions.contains(QStringLiteral("d")));

    // Removing the thread picked for tomorrow clears the pick.
    state->editToday([](Day& d) { d.startFrom = QStringLiteral("o"); });
    p.removeOpenThread(QStringLiteral("o"));
    EXPECT_EQ(thread("o")->status, QStringLiteral("dismissed"));
    EXPECT_FALSE(state->today().startFrom);
}

// Closed, then reopened from its closed row before the offer ran out: "… is closed." is
// no longer true and goes, also when another page made the close; the offer of another
// close stays.
TEST_F(HomeTabFixture, ReopeningFromItsRowWithdrawsTheCloseOffer)
{
    addThreads({makeThreadRecord("a", "A"), makeThreadRecord("b", "B")});
    HomeTabView& p = makePage();
    p.closeOrReopen(QStringLiteral("a"));
    // Ends the settling of "a" but leaves the offer standing, so its later disappearance comes
    // from the reopening and not from time running out.
    delays.advance(1);
    ASSERT_TRUE(brain->undoOffer());
    p.closeThreadAction(QStringLiteral("a"));
    EXPECT_EQ(thread("a")->status, QStringLiteral("open"));
    EXPECT_FALSE(brain->undoOffer());

    p.closeOrReopen(QStringLiteral("a"));
    // The second close replaces the offer for "a" with one for "b". Reopening "a" must then
    // compare threads and leave the offer for "b" alone.
    p.closeOrReopen(QStringLiteral("b"));
    delays.advance(1);
    ASSERT_TRUE(brain->undoOffer());
    p.closeThreadAction(QStringLiteral("a"));
    ASSERT_TRUE(brain->undoOffer());
    EXPECT_EQ(brain->undoOffer()->text, QStringLiteral("B is closed."));

    // Reopened on a page made after the close (the Home window closed and opened again).
    HomeTabView& again = makePage();
    // The offer is kept by the brain, not by the page that made the close, so this new page can
    // withdraw it. From here on p refers to a destroyed page.
    again.closeThreadAction(QStringLiteral("b"));
    EXPECT_EQ(thread("b")->status, QStringLiteral("open"));
    EXPECT_FALSE(brain->undoOffer());
}

TEST_F(HomeTabFixture, ASettlingThreadKeepsItsPlaceForALittleWhile)
{
    addThreads({makeThreadRecord("a", "A"), makeThreadRecord("b", "B")});
    HomeTabView& p = makePage();
    p.closeOrReopen(QStringLiteral("a"));
    settle();
    EXPECT_EQ(p.earlierIDs(), QStringList({"a", "b"}));

    // Just short of the 0.8 second delay the row has not moved; the next 0.01 reaches it. The
    // lists are read without settle(), so the timer itself must bring them up to date.
    delays.advance(0.79);
    EXPECT_EQ(p.earlierIDs(), QStringList({"a", "b"}));
    delays.advance(0.01);
    EXPECT_TRUE(p.settling().isEmpty());
    EXPECT_EQ(p.earlierIDs(), QStringList({"b"}));
    // "b" is still open, so "a" goes to the closed section and not to the all-closed block.
    EXPECT_EQ(p.closedIDs(), QStringList({"a"}));
}

TEST_F(HomeTabFixture, ASettleTimerFiringAfterThePageIsGoneDoesNothing)
{
    addThreads({makeThreadRecord("a", "A"), makeThreadRecord("b", "B")});
    makePage().closeOrReopen(QStringLiteral("a"));
    // The settling timer is still pending here and fires in the next step without its page.
    page.reset();
    delays.advance(1); // the sanitizer catches any use of the gone page
    // The close was written to the store at once; the delay only concerns where the row is shown.
    EXPECT_EQ(thread("a")->status, QStringLiteral("closed"));
}

TEST_F(HomeTabFixture, NewThreadByName)
{
    FakeDesktopSettings desktop;
    // Switched on before the theme is built, so the announcer speaks and the spy below has
    // something to count.
    desktop.screenReader = true;
    FakeAppCatalog apps;
    Theme theme(desktop, &apps);
    QSignalSpy said(&theme.announcer(), &Announcer::said);
    // This title already holds the id "tax-return". A closed thread still occupies its id, so the
    // same name typed later has to get "tax-return-2".
    addThreads({makeThreadRecord("tax-return", "Tax return", "closed")});
    HomeTabView& p = makePage();
    p.toggleNewThread();

    // A name of blanks only is refused: nothing is stored, and the area stays open for another
    // try.
    p.setNewThreadName(QStringLiteral("  \t "));
    EXPECT_FALSE(p.addEnabled());
    EXPECT_FALSE(p.addNamedThread());
    EXPECT_TRUE(p.describeOpen());
    EXPECT_EQ(store->threads().size(), 1);

    p.setNewThreadName(QStringLiteral("  Tax Return \n"));
    EXPECT_TRUE(p.addNamedThread());
    EXPECT_EQ(store->threads().last().id, QStringLiteral("tax-return-2"));
    EXPECT_EQ(store->threads().last().title, QStringLiteral("Tax Return"));
    EXPECT_EQ(store->threads().last().hints, QList<QString>({QStringLiteral("tax return")}));
    // Success empties the field and closes the area, so the next name starts from a clean state.
    EXPECT_TRUE(p.newThreadName().isEmpty());
    EXPECT_FALSE(p.describeOpen());
    // The area closed with the field: what was made is said.
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), QStringLiteral("Added Tax Return."));

    // These characters leave nothing to build a readable id from, so a random one is used instead.
    // The title keeps them as typed.
    p.setNewThreadName(QStringLiteral("?!…"));
    EXPECT_TRUE(p.addNamedThread());
    // Matches upper-case hexadecimal groups of 8-4-4-4-12 without braces.
    static const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuid.match(store->threads().last().id).hasMatch()) << store->threads().last().id.toStdString();

    // Saved: the new thread is the last one in threads.json.
    const auto saved = ThreadStore::decode(readFile(store->filePath()));
    // The thread added at the start plus the two made by name.
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved.last().title, QStringLiteral("?!…"));
}

TEST_F(HomeTabFixture, ManyChangesInOneTurnRefreshOnce)
{
    addThreads({makeThreadRecord("a", "A")});
    HomeTabView& p = makePage();
    // Read after the page is made, so refreshes during its construction are not counted.
    const int before = p.refreshCount();
    // Three different sources change in one turn: the store, the day's state and the day log.
    // Their notices must merge into one refresh, and that refresh must already see all three.
    store->edit([](QList<WorkThread>& l) { l.append(makeThreadRecord("b", "B")); });
    state->editToday([](Day& d) { d.currentThread = QStringLiteral("b"); });
    workedToday({"a"});
    settle();
    EXPECT_EQ(p.refreshCount(), before + 1);
    EXPECT_EQ(p.earlierIDs(), QStringList({"b"}));
}

TEST_F(HomeTabFixture, HeroPicksUpWithItsButtonOnlyWithoutRecentTabs)
{
    WorkThread a = makeThreadRecord("a", "A");
    WorkThread::Location loc;
    loc.app = QStringLiteral("Google Chrome");
    loc.bundleID = QStringLiteral("com.google.Chrome");
    // The last place is ten minutes old, but there is no entry for today, so it does not count as
    // a recent tab.
    loc.at = t.clock.now().addSecs(-600);
    a.lastLocation = loc;
    addThreads({a});
    HomeTabView& p = makePage();
    // The label and pickUpHero() both act on the hero, so the test first makes sure which thread
    // that is.
    ASSERT_EQ(p.heroID(), QStringLiteral("a"));
    EXPECT_EQ(p.pickUpLabel(), QStringLiteral("Pick up in Chrome"));
    p.pickUpHero();
    EXPECT_EQ(pickedUp, QStringList({"a"}));

    workedToday({"a"});
    settle();
    // An entry of today gives the hero a recent tab, and the button's label becomes empty.
    EXPECT_TRUE(p.pickUpLabel().isEmpty());
}

} // namespace

namespace {

TEST_F(HomeTabFixture, TodaySeeAllUnfoldsTheEighthOpenRowAndKeepsClosedOnes)
{
    QList<WorkThread> threads;
    QStringList ids;
    // Eight open threads are the smallest number that folds. The closed one added after them shows
    // that it is neither hidden nor counted by the control.
    for (int i = 0; i < 8; ++i) {
        threads << makeThreadRecord(QStringLiteral("t%1").arg(i), QStringLiteral("T%1").arg(i));
        ids << threads.last().id;
    }
    threads << closedThread("shut", 0);
    ids << QStringLiteral("shut");
    addThreads(threads);
    workedToday(ids);
    HomeTabView& p = makePage();
    EXPECT_TRUE(p.todaySeeAll());
    EXPECT_EQ(p.todayRows()->count(), 8); // 7 open and the closed one
    // The number counts open threads only, although nine have a day today.
    EXPECT_EQ(p.todaySeeAllControl()->text(), QStringLiteral("See all 8"));

    p.todaySeeAllControl()->toggle(true);
    EXPECT_TRUE(p.showAllToday());
    EXPECT_EQ(p.todayRows()->count(), 9);
    // Unfolding puts the eighth open row in front of the closed one, which stays last.
    EXPECT_EQ(p.todayRows()->ids().last(), QStringLiteral("shut"));
    EXPECT_EQ(p.todaySeeAllControl()->text(), QStringLiteral("Show fewer"));
}

} // namespace

namespace {

// A visit still open has no seen seconds yet: its row says at least "1 min spent",
// never the clock time of its last activity.
TEST_F(HomeTabFixture, TodayRowWithoutSecondsShowsAMinuteSpent)
{
    addThreads({makeThreadRecord("a", "A"), makeThreadRecord("b", "B")});
    workedToday({"a", "b"});
    // Only the first visit has closed into the seen log: 25 minutes.
    const DayEntry first = brain->dayLog().day().entries.first();
    // The seen entry repeats the start, app and title of the first visit, so its 1500 seconds are
    // credited to "a". 1500 / 60 gives the 25 minutes expected below; nothing is logged for "b".
    SeenLog::appendSeen(t.rt(), SeenEntry{first.start, first.start.addSecs(1500), 1500, first.app, first.bundleID, first.title, {}});
    // Flushed before the page is made, so that the page finds the entry when it first reads the
    // log.
    t.flush();
    HomeTabView& p = makePage();
    // The rows are read by position below, so their order has to be certain first.
    ASSERT_EQ(p.todayRows()->ids(), QStringList({"a", "b"}));
    EXPECT_EQ(p.todayRows()->rowAt(0)->time(), QStringLiteral("25 min spent"));
    EXPECT_EQ(p.todayRows()->rowAt(1)->time(), QStringLiteral("1 min spent"));
}

} // namespace

TEST_F(HomeTabFixture, FinishingADescribeClosesOnlyThePlaceItWasOpenedFrom)
{
    // This reference hides the fixture's member of the same name, which is why the end of the test
    // writes this->page.
    HomeTabView& page = makePage();
    EXPECT_EQ(page.makeDescribe(&page, false), nullptr); // no maker: no describing
    EXPECT_FALSE(page.canDescribe());

    // Holds the callback of the latest makeDescribe call; a new call replaces it.
    std::function<void()> finish;
    page.describeMaker = [&finish](QObject* owner, std::function<void()> onDone) -> QObject* {
        finish = std::move(onDone);
        return new QObject(owner);
    };
    struct Case {
        bool inArea;
        bool leadAfter;
        bool areaAfter;
    };
    // Both places are open before each finish. Ending the lead's describe leaves the area open,
    // and ending the area's leaves the lead open.
    for (const Case& c : {Case{false, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(c.inArea ? "new-thread area" : "describe lead");
        // The toggles only flip, so they are used just for the place that the previous case
        // closed.
        if (!page.describeLead())
            page.toggleDescribeLead();
        if (!page.describeOpen())
            page.toggleNewThread();
        // The model becomes a child of this local object and is deleted with it at the end of the
        // turn.
        QObject owner;
        QObject* model = page.makeDescribe(&owner, c.inArea);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->parent(), &owner);
        finish();
        EXPECT_EQ(page.describeLead(), c.leadAfter);
        EXPECT_EQ(page.describeOpen(), c.areaAfter);
    }

    // A describe finishing after its page is gone does nothing.
    page.makeDescribe(&page, true);
    // The page owns this last model, so both go together, while finish still holds the callback
    // and is called afterwards.
    this->page.reset();
    finish();
}
