#include "BrainFixture.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct BrainQuestions : ::testing::Test, BrainFixture {};

QString text(const char* s) { return QString::fromUtf8(s); }

Match closedMatch(const char* id)
{
    Match m = kindMatch(Match::Kind::unknown, QStringLiteral("closed"));
    m.closedID = QString::fromUtf8(id);
    return m;
}

} // namespace

// ---------------------------------------------------------------- closed threads coming back

TEST_F(BrainQuestions, CheckReopenAtTenMinutesInTodaysStays)
{
    struct Case {
        int current;
        bool reopened;
    };
    for (const Case c : {Case{599, false}, Case{600, true}}) {
        BrainFixture f;
        WorkThread old = makeThreadRecord(text("old"), text("Old"), text("dropped"));
        old.closedAt = f.t.clock.now().addDays(-1);
        f.addThreads({old});
        f.start();
        f.brain->see(f.editor(text("Old notes")));
        f.brain->setCurrent(closedMatch("old"));
        f.t.clock.advance(c.current);
        f.brain->checkReopen();
        EXPECT_EQ(f.thread(text("old"))->isOpen(), c.reopened) << c.current;
        if (c.reopened) {
            const auto t = *f.thread(text("old"));
            EXPECT_TRUE(t.adopted);
            EXPECT_EQ(t.reopenedAt, std::optional(f.t.clock.now()));
            EXPECT_FALSE(t.closedAt);
        }
    }
}

TEST_F(BrainQuestions, NothingToReopenForOpenThreadsOrWithoutClosedID)
{
    addThreads({makeThreadRecord(text("open"), text("Open"))});
    start();
    brain->see(editor(text("Notes")));
    brain->setCurrent(closedMatch("open"));
    t.clock.advance(2000);
    brain->checkReopen();
    brain->setCurrent(kindMatch(Match::Kind::unknown, text("none")));
    brain->checkReopen();
    EXPECT_FALSE(brain->reopened());
}

TEST_F(BrainQuestions, KeepingClosedRestoresTheClosingTimeAndHoldsForTheDay)
{
    WorkThread old = makeThreadRecord(text("old"), text("Old"), text("dropped"));
    const QDateTime closedAt = t.clock.now().addDays(-1);
    old.closedAt = closedAt;
    WorkThread other = makeThreadRecord(text("other"), text("Other"), text("closed"));
    addThreads({old, other});
    t.clock.set(local(2026, 3, 6, 3, 0));
    start();
    brain->noteReopened(text("old"));
    ASSERT_TRUE(brain->reopened());
    brain->keepClosed(text("old"));
    EXPECT_FALSE(brain->reopened());
    EXPECT_EQ(thread(text("old"))->status, text("closed"));
    EXPECT_EQ(thread(text("old"))->closedAt, std::optional(closedAt));
    // Not again the same day; again after 04:00.
    brain->noteReopened(text("old"));
    EXPECT_EQ(thread(text("old"))->status, text("closed"));
    t.clock.set(local(2026, 3, 6, 4, 30));
    brain->noteReopened(text("old"));
    EXPECT_TRUE(thread(text("old"))->isOpen());
    // Keeping closed a thread the offer is not about closes it now.
    brain->keepClosed(text("other"));
    EXPECT_EQ(thread(text("other"))->closedAt, std::optional(t.clock.now()));
    EXPECT_FALSE(brain->reopened()); // any answer withdraws the offer
}

// ---------------------------------------------------------------- the which-thread question

TEST_F(BrainQuestions, UnplacedWindowIsAskedAboutOnlyWhileIdleBetweenThreeAndTwoMinutes)
{
    struct Case {
        double idle;
        bool asked;
    };
    const Case cases[] = {{3.0, false}, {3.5, true}, {119.0, true}, {120.0, false}, {0.0, false}};
    for (const Case& c : cases) {
        BrainFixture f;
        f.start();
        const Sighting s = f.page(text("example.com/pricing"), text("Pricing"));
        f.stay(s, 11);
        f.t.clock.advance(900 - 11);
        f.idle.idle = c.idle;
        f.brain->refreshStuck();
        EXPECT_EQ(f.brain->stuck().has_value(), c.asked) << c.idle;
        if (c.asked) {
            EXPECT_EQ(*f.brain->stuck(), Brain::Stuck::unplaced(s));
        }
    }
}

TEST_F(BrainQuestions, OneQuestionADay)
{
    start();
    idle.idle = 10;
    const Sighting s = page(text("example.com/pricing"), text("Pricing"));
    stay(s, 11);
    t.clock.advance(888);
    EXPECT_FALSE(brain->checkStuck()); // 899 seconds
    t.clock.advance(1);
    ASSERT_TRUE(brain->checkStuck());
    EXPECT_EQ(brain->askedCount(), 1);
    EXPECT_FALSE(brain->checkStuck());
    brain->see(page(text("example.com/other"), text("Other")));
    t.clock.advance(2000);
    brain->setCurrent(kindMatch(Match::Kind::unknown, text("none")));
    EXPECT_FALSE(brain->checkStuck());
    // The next day asks again.
    t.clock.set(local(2026, 3, 6, 10, 0));
    EXPECT_TRUE(brain->checkStuck());
}

TEST_F(BrainQuestions, WhatIsNeverAskedAbout)
{
    struct Case {
        const char* name;
        Sighting window;
        Match match;
    };
    Sighting chrome = page(text("bank.example.com/account"), text("Bank account"));
    Sighting bare = at(text("Preview"), text("com.apple.Preview"), text("Preview"));
    const Case cases[] = {
        {"thread", chrome, threadMatch(text("x"), Match::Label::guessed, 0.7, text("hints"))},
        {"not work", chrome, kindMatch(Match::Kind::notWork, text("rule"))},
        {"talk", chrome, kindMatch(Match::Kind::unknown, text("talk"))},
        {"feed", chrome, kindMatch(Match::Kind::unknown, text("feed"))},
        {"personal with a title", chrome, kindMatch(Match::Kind::unknown, text("personal"))},
    };
    start();
    idle.idle = 10;
    for (const Case& c : cases) {
        brain->see(c.window);
        brain->setCurrent(c.match);
        t.clock.advance(1000);
        EXPECT_FALSE(brain->checkStuck()) << c.name;
    }
    brain->see(bare);
    brain->setCurrent(kindMatch(Match::Kind::unknown, text("personal")));
    t.clock.advance(1000);
    EXPECT_TRUE(brain->checkStuck()); // a personal window named only by its app
}

TEST_F(BrainQuestions, NoQuestionWhilePausedAwayOrOffHours)
{
    start();
    idle.idle = 10;
    stay(page(text("example.com/pricing"), text("Pricing")), 1000);
    brain->pause(true);
    EXPECT_FALSE(brain->checkStuck());
    brain->unpause();
    layer->setOffHours(true);
    EXPECT_FALSE(brain->checkStuck());
    layer->setOffHours(false);
    EXPECT_EQ(brain->askedCount(), 0);
    EXPECT_TRUE(brain->checkStuck());
}

TEST_F(BrainQuestions, UnreadableApplicationAfterFifteenMinutes)
{
    struct Case {
        const char* app;
        const char* bundle;
        int seconds;
        bool asked;
    };
    const Case cases[] = {
        {"Sketcher", "org.example.Sketcher", 899, false},
        {"Sketcher", "org.example.Sketcher", 900, true},
        {"Teams", "com.microsoft.teams2", 900, false},
    };
    for (const Case& c : cases) {
        BrainFixture f;
        f.start();
        // An unplaced window that would be asked about on its own.
        f.stay(f.page(text("example.com/pricing"), text("Pricing")), 1000);
        const RunningApp app{text(c.app), text(c.bundle), 500, 5};
        f.layer->handleReading(FrontWindow::Reading{app, std::nullopt, std::nullopt, std::nullopt});
        ASSERT_TRUE(f.layer->unreadable()) << c.app;
        f.t.clock.advance(c.seconds);
        f.idle.idle = 10;
        const auto q = f.brain->checkStuck();
        if (c.asked) {
            ASSERT_TRUE(q);
            EXPECT_EQ(*q, Brain::Stuck::unreadable(text(c.app), text(c.bundle), f.layer->unreadable()->since));
        } else if (c.seconds >= 900) {
            EXPECT_FALSE(q) << "a chat app raises nothing, not even the unplaced question";
        }
    }
}

TEST_F(BrainQuestions, RefreshPublishesOnlyChangesAndClearsAreQuiet)
{
    start();
    int stuckChanges = 0;
    int questionChanges = 0;
    QObject::connect(brain.get(), &Brain::stuckChanged, [&] { ++stuckChanges; });
    QObject::connect(brain.get(), &Brain::questionChanged, [&] { ++questionChanges; });
    brain->refreshStuck();
    brain->clearStuck();
    brain->clearQuestion();
    EXPECT_EQ(stuckChanges, 0);
    EXPECT_EQ(questionChanges, 0);
    idle.idle = 10;
    stay(page(text("example.com/pricing"), text("Pricing")), 1000);
    brain->refreshStuck();
    EXPECT_EQ(stuckChanges, 1);
    brain->setQuestion(brain->stuck());
    brain->clearStuck();
    brain->clearQuestion();
    EXPECT_EQ(stuckChanges, 2);
    EXPECT_EQ(questionChanges, 2);
}

// ---------------------------------------------------------------- pausing

TEST_F(BrainQuestions, PauseForAnHour)
{
    t.clock.set(local(2026, 3, 5, 14, 5));
    start();
    brain->pause(true);
    EXPECT_TRUE(brain->isPaused());
    EXPECT_FALSE(brain->isPausedIndefinitely());
    EXPECT_EQ(brain->pauseText(), text("Paused until 15:05"));
    EXPECT_EQ(layer->pausedUntil(), brain->pausedUntil());
    t.clock.set(local(2026, 3, 5, 15, 5));
    EXPECT_FALSE(brain->isPaused());
    EXPECT_TRUE(brain->pausedUntil()); // the fields stay until the next change
}

TEST_F(BrainQuestions, PauseUntilTurnedOnAndItsText)
{
    t.clock.set(local(2026, 3, 5, 9, 30));
    start();
    brain->pause(false);
    EXPECT_TRUE(brain->isPausedIndefinitely());
    EXPECT_EQ(brain->pauseText(), text("Paused since 09:30"));
    t.clock.set(local(2026, 3, 6, 11, 0));
    EXPECT_EQ(brain->pauseText(), text("Paused since ") + QLocale().toString(local(2026, 3, 5, 9, 30).toLocalTime(), text("dddd")) +
                                      text(" 09:30"));
}

TEST_F(BrainQuestions, IndefiniteMeansMoreThanTwoHoursAhead)
{
    start();
    brain->setPausedUntil(t.clock.now().addSecs(7200));
    EXPECT_TRUE(brain->isPaused());
    EXPECT_FALSE(brain->isPausedIndefinitely());
    brain->setPausedUntil(t.clock.now().addSecs(7201));
    EXPECT_TRUE(brain->isPausedIndefinitely());
}

TEST_F(BrainQuestions, FirstPauseOfTheCalendarDayIsKept)
{
    t.clock.set(local(2026, 3, 5, 9, 0));
    start();
    brain->pause(true);
    t.clock.set(local(2026, 3, 5, 13, 0));
    brain->pause(true);
    EXPECT_EQ(brain->pausedEarlierToday(), std::optional(local(2026, 3, 5, 9, 0)));
    // After midnight (not 04:00) a new first pause.
    t.clock.set(local(2026, 3, 6, 0, 30));
    EXPECT_FALSE(brain->pausedEarlierToday());
    brain->pause(false);
    EXPECT_EQ(brain->pausedEarlierToday(), std::optional(local(2026, 3, 6, 0, 30)));
}

TEST_F(BrainQuestions, UnpauseRemovesTheStoredPauseAndThePauseSurvivesARestart)
{
    start();
    brain->pause(true);
    const auto until = brain->pausedUntil();
    brain.reset();
    settle();
    start();
    EXPECT_EQ(brain->pausedUntil(), until);
    EXPECT_TRUE(brain->pausedSince());
    EXPECT_EQ(layer->pausedUntil(), until);
    brain->unpause();
    EXPECT_FALSE(t.rt().sharedDefaults().contains(text("tolm.pausedUntil")));
    EXPECT_FALSE(t.rt().sharedDefaults().contains(text("tolm.pausedSince")));
    EXPECT_TRUE(t.rt().sharedDefaults().contains(text("tolm.pausedFirstToday")));
    EXPECT_FALSE(layer->pausedUntil());
}

TEST_F(BrainQuestions, NoQuestionWhileAway)
{
    start();
    idle.idle = 10;
    stay(page(text("example.com/pricing"), text("Pricing")), 1000);
    // Fifteen idle minutes take the user away; back at the keys for ten seconds, the
    // user is still away until the idle time drops under five seconds.
    idle.idle = 900;
    layer->tick();
    idle.idle = 10;
    layer->tick();
    ASSERT_TRUE(layer->isAway());
    ASSERT_TRUE(brain->currentSighting());
    EXPECT_FALSE(brain->checkStuck());
    EXPECT_EQ(brain->askedCount(), 0);
}
