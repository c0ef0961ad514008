/*
 * Drives the morning and welcome-back models with a fixture's brain, store and clock, and records
 * what their callbacks ask for in one ordered list. A test adds threads, calls start(), builds a
 * model through morning() or welcome(), acts on it and then compares the list. The Return key is
 * simulated: the model hands its handler to the fixture in registerReturn(), and the test calls
 * that handler itself. Expected clock texts are offsets from the fixture's time, for instance one
 * hour before 09:00 is 08:00.
 */
#include "model/AppState.h"
#include "sorting/BrainFixture.h"
#include "views/cards/MorningModel.h"
#include "views/cards/StartThread.h"
#include "views/cards/StillPausedLine.h"
#include "views/cards/WelcomeBackModel.h"
#include "views/threads/ThreadTabs.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Base classes are constructed before members and destroyed after them, so t from BrainFixture is
// ready when the constructor builds state and is still there when state goes.
struct StartCards : ::testing::Test, BrainFixture {
    std::unique_ptr<AppState> state;
    QStringList calls;
    // Stays empty until a model registers a handler, and calling an empty std::function throws. It
    // outlives the model, which is a local of the test, so tests call it only while that model is
    // in scope.
    std::function<void()> returnHandler;

    StartCards() { state = std::make_unique<AppState>(t.rt()); }

    // Sets lastTouched to the time of the last place, so hoursAgo controls both the "You left it"
    // time and which thread counts as the most recent.
    WorkThread placed(const QString& id, int hoursAgo, const QString& app = QStringLiteral("Editor"))
    {
        WorkThread th = makeThreadRecord(id, id.toUpper());
        WorkThread::Location l;
        l.app = app;
        l.bundleID = QStringLiteral("org.example.") + app;
        l.title = id + QStringLiteral(" draft");
        l.at = t.clock.now().addSecs(-3600 * hoursAgo);
        th.lastLocation = l;
        th.lastTouched = l.at;
        return th;
    }

    // Each callback writes a distinct word plus the thread id, so one comparison of calls checks
    // which callback ran, for which thread and in what order.
    std::unique_ptr<MorningModel> morning()
    {
        auto m = std::make_unique<MorningModel>(*brain, *store, *state, t.rt());
        m->pickUpAction = [this](const WorkThread& th) { calls.append(QStringLiteral("pick up ") + th.id); };
        m->openTabAction = [this](const WorkThread& th, const WorkThread::Location&) {
            calls.append(QStringLiteral("open tab ") + th.id);
        };
        m->notNowAction = [this] { calls.append(QStringLiteral("not now")); };
        m->onReturnAction = [this](std::function<void()> handler) { returnHandler = std::move(handler); };
        return m;
    }

    // Takes the thread as an id and not as a record, so a test can pass an id the store does not
    // hold. The also list goes in as given, and the model does the cutting.
    std::unique_ptr<WelcomeBackModel> welcome(int minutes, std::optional<QString> threadID,
                                              std::optional<DayEntry> place, QList<WorkThread> also = {})
    {
        auto m = std::make_unique<WelcomeBackModel>(*brain, *store, t.rt(), minutes, std::move(threadID),
                                                    std::move(place), std::move(also));
        m->resumeAction = [this] { calls.append(QStringLiteral("resume")); };
        m->pickAction = [this](const WorkThread& th) { calls.append(QStringLiteral("pick ") + th.id); };
        m->openTabAction = [this](const WorkThread& th, const WorkThread::Location&) {
            calls.append(QStringLiteral("open tab ") + th.id);
        };
        m->onReturnAction = [this](std::function<void()> handler) { returnHandler = std::move(handler); };
        return m;
    }
};

TEST_F(StartCards, TheMorningCardOffersAndPicksUp)
{
    // The threads are 3, 1 and 2 hours old and given out of order, so b can only come first by its
    // age. The other two become the rows.
    addThreads({placed(QStringLiteral("a"), 3), placed(QStringLiteral("b"), 1), placed(QStringLiteral("c"), 2)});
    start();
    auto m = morning();
    EXPECT_EQ(m->title(), QStringLiteral("Good morning"));
    EXPECT_EQ(m->subtitle(), QStringLiteral("Want to pick something up?"));
    ASSERT_TRUE(m->pickUp());
    EXPECT_EQ(m->pickUp()->threadID(), QStringLiteral("b"));
    EXPECT_EQ(m->rows().size(), 2);
    EXPECT_EQ(m->pickUpLabel(), QStringLiteral("Pick up in Editor"));
    // Without recent places the only tab is the last place; opening it picks up.
    ASSERT_EQ(m->pickUp()->tabs()->entries().size(), 1);
    // Logs "pick up b" and not "open tab b", because the last place of the thread is treated as
    // the pick-up itself.
    m->pickUp()->tabs()->open(*m->pickUp()->thread().lastLocation);
    m->registerReturn();
    ASSERT_TRUE(returnHandler);

    // Return reads the stores when pressed.
    store->setThreads({placed(QStringLiteral("c"), 2)});
    // No settle() comes between the change of the store and this call, so picking c proves that
    // the handler does not use the offer of b the card was built with.
    returnHandler();
    m->notNowTapped();
    EXPECT_EQ(calls, (QStringList{"pick up b", "pick up c", "not now"}));
}

TEST_F(StartCards, AnEmptyMorningSaysWhyAndReturnDoesNothing)
{
    WorkThread closed = placed(QStringLiteral("done"), 2);
    closed.status = QStringLiteral("closed");
    addThreads({closed});
    start();
    Day yesterday;
    yesterday.date = QStringLiteral("2026-03-04");
    yesterday.feeling = QStringLiteral("heavy");
    state->setYesterday(yesterday);
    auto m = morning();
    EXPECT_FALSE(m->hasOffer());
    EXPECT_EQ(m->subtitle(), QStringLiteral("One thing to start with."));
    EXPECT_EQ(m->emptyText(), QStringLiteral("You closed everything. Start fresh."));
    EXPECT_FALSE(m->showsPickUpButton());
    m->registerReturn();
    // The morning card registers a handler even with nothing to offer. If it did not, this call
    // would throw; the welcome card below behaves differently.
    returnHandler();
    m->pickUpFirst();
    EXPECT_TRUE(calls.isEmpty());

    // The card follows the store on the next turn.
    store->setThreads({placed(QStringLiteral("a"), 1)});
    // Lets the queued update run. Without it the card could still show the empty state it was
    // built with.
    settle();
    EXPECT_TRUE(m->hasOffer());
}

TEST_F(StartCards, WelcomeBackWithAThread)
{
    addThreads({placed(QStringLiteral("a"), 1), placed(QStringLiteral("b"), 2), placed(QStringLiteral("c"), 3),
                placed(QStringLiteral("d"), 4)});
    start();
    // The thread a is passed by id and is not repeated in the list. Three others go in so that the
    // limit of two rows is really tested.
    auto m = welcome(65, QStringLiteral("a"), std::nullopt,
                     {*store->threadWithID(QStringLiteral("b")), *store->threadWithID(QStringLiteral("c")),
                      *store->threadWithID(QStringLiteral("d"))});
    EXPECT_EQ(m->awayLine(), QStringLiteral("You were away for 1 h 05."));
    ASSERT_TRUE(m->hasPickUp());
    EXPECT_EQ(m->pickUp()->line(), QStringLiteral("You left it at 08:00"));
    EXPECT_EQ(m->rows().size(), 2) << "a third is never listed";
    EXPECT_EQ(m->pickUpLabel(), QStringLiteral("Pick up in Editor"));
    m->registerReturn();
    ASSERT_TRUE(returnHandler);
    returnHandler();
    // Rows hold QObject pointers in variants, hence the cast. Activating a row takes the pick
    // route, while Return above resumes the card's own thread.
    qobject_cast<StartThread*>(m->rows().first().value<QObject*>())->activate();
    EXPECT_EQ(calls, (QStringList{"resume", "pick b"}));
}

TEST_F(StartCards, WelcomeBackWithoutAThread)
{
    start();
    // The id is not in the store, which must end the same way as having no thread, and 0 minutes
    // leaves out the away line.
    auto m = welcome(0, QStringLiteral("gone"), std::nullopt);
    EXPECT_FALSE(m->hasAwayLine());
    EXPECT_FALSE(m->hasPickUp());
    EXPECT_EQ(m->nothingText(), QStringLiteral("Nothing to pick up from before your break."));
    EXPECT_TRUE(m->rows().isEmpty());
    m->registerReturn();
    EXPECT_FALSE(returnHandler) << "Return does nothing";
}

TEST_F(StartCards, WelcomeBackThreadWithoutAPlaceUsesThePlaceBeforeTheBreak)
{
    WorkThread bare = makeThreadRecord(QStringLiteral("a"), QStringLiteral("A"));
    addThreads({bare});
    start();
    DayEntry place;
    place.app = QStringLiteral("Sketchpad");
    place.bundleID = QStringLiteral("org.example.sketchpad");
    // 1800 seconds before 09:00 gives the 08:30 expected below. The thread has no last place and
    // no tabs, so both the label and the time must come from this entry.
    place.start = t.clock.now().addSecs(-1800);
    auto m = welcome(30, QStringLiteral("a"), place);
    EXPECT_EQ(m->pickUpLabel(), QStringLiteral("Pick up in Sketchpad"));
    EXPECT_EQ(m->pickUp()->line(), QStringLiteral("You left it at 08:30"));
    EXPECT_TRUE(m->pickUp()->tabs()->entries().isEmpty());
}

} // namespace
