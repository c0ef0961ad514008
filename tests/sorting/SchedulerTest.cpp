#include "model/AppState.h"
#include "model/SeenEntry.h"
#include "model/SeenLog.h"
#include "model/SerialQueue.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeDelays.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakePowerClock.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/linux/LinuxPowerClock.h"
#include "seeing/SeeingLayer.h"
#include "sorting/Scheduler.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using namespace vesk::test;

namespace {

// 2026-03-05 is a Thursday; the default working days are Monday to Friday.
struct SchedulerFixture {
    TestRuntime t{local(2026, 3, 5, 7, 0)};
    FakeWorkspace workspace;
    FakeFrontWindowSource window;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    SerialQueue accessibility{QStringLiteral("tolm.accessibility")};
    SerialQueue browser{QStringLiteral("tolm.browser")};
    FakePowerClock power;
    FakeDelays delays{t.clock};
    std::unique_ptr<SeeingLayer> layer;
    std::unique_ptr<AppState> state;
    std::unique_ptr<Scheduler> scheduler;

    int mornings = 0;
    int evenings = 0;
    QList<int> welcomes;
    bool touched = true;

    SchedulerFixture()
    {
        layer = std::make_unique<SeeingLayer>(
            t.rt(), SeeingLayer::Platform{workspace, window, idle, browsers, accessibility, browser});
        state = std::make_unique<AppState>(t.rt());
        state->editPrefs([](Preferences& p) { p.setupDone = true; });
        // The morning of the test day is over unless a test clears it.
        state->editToday([](Day& d) { d.morningShownAt = local(2026, 3, 5, 9, 0); });
    }

    void clearMorning()
    {
        state->editToday([](Day& d) { d.morningShownAt = std::nullopt; });
    }

    ~SchedulerFixture()
    {
        scheduler.reset();
        settle();
        layer.reset();
        t.flush();
    }

    static void settle()
    {
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }

    // Creates the scheduler and installs the callbacks in the same pass, as the shell does.
    void start()
    {
        scheduler = std::make_unique<Scheduler>(t.rt(), *state, *layer, Scheduler::Platform{idle, power, delays});
        scheduler->showMorning = [this] { ++mornings; };
        scheduler->showEvening = [this] { ++evenings; };
        scheduler->touchedToday = [this] { return touched; };
        scheduler->showWelcomeBack = [this](int minutes) { welcomes.append(minutes); };
        settle();
    }

    void at(const QDateTime& moment) { t.clock.set(moment); }

    // Lets the observation layer find the user away (idle for `idleSeconds`) or back.
    void goAway(double idleSeconds)
    {
        idle.idle = idleSeconds;
        layer->tick();
        settle();
    }
    void comeBack()
    {
        idle.idle = 0;
        layer->tick();
        settle();
    }

    void writeSeenEnding(const QDateTime& end)
    {
        SeenEntry e;
        e.start = end.addSecs(-60);
        e.end = end;
        e.seconds = 60;
        e.app = QStringLiteral("Editor");
        e.bundleID = QStringLiteral("org.example.Editor");
        SeenLog::appendSeen(t.rt(), e);
    }

    QString debugText()
    {
        t.flush();
        return QString::fromUtf8(readFile(t.rt().dataPath(QStringLiteral("debug.log"))));
    }
};

struct SchedulerTest : ::testing::Test, SchedulerFixture {};

} // namespace

TEST_F(SchedulerTest, StartsTheTimerAndTicksOnceRightAway)
{
    start();
    ASSERT_NE(scheduler->timer(), nullptr);
    EXPECT_TRUE(scheduler->timer()->isActive());
    EXPECT_EQ(scheduler->timer()->interval(), 30000);
    // The queued first tick has run: pruning is marked for today.
    EXPECT_EQ(scheduler->prunedOn(), QStringLiteral("2026-03-05"));
}

TEST_F(SchedulerTest, IsOnNowFollowsTheWorkHoursWithoutUpperBound)
{
    struct Case {
        QDateTime now;
        bool setupDone;
        const char* startTime;
        bool on;
    };
    const Case cases[] = {
        {local(2026, 3, 5, 8, 29, 59), true, "09:00", false},
        {local(2026, 3, 5, 8, 30), true, "09:00", true},
        {local(2026, 3, 5, 23, 59), true, "09:00", true},
        {local(2026, 3, 6, 3, 59), true, "09:00", true},      // still Thursday's working day
        {local(2026, 3, 7, 3, 59), true, "09:00", true},      // Friday night counts for Friday
        {local(2026, 3, 7, 10, 0), true, "09:00", false},     // Saturday
        {local(2026, 3, 8, 3, 0), true, "09:00", false},      // Saturday night
        {local(2026, 3, 5, 12, 0), false, "09:00", false},    // before setup
        {local(2026, 3, 5, 5, 0), true, "nine", true},        // unreadable start time: on
        {local(2026, 3, 5, 5, 0), true, "25:00", true},
    };
    start();
    for (const auto& c : cases) {
        at(c.now);
        state->editPrefs([&](Preferences& p) {
            p.setupDone = c.setupDone;
            p.startTime = QString::fromUtf8(c.startTime);
        });
        EXPECT_EQ(scheduler->isOnNow(), c.on) << c.now.toLocalTime().toString(Qt::ISODate).toStdString() << " "
                                              << c.startTime;
    }
}

TEST_F(SchedulerTest, OffHoursFlagFollowsWorkHoursAndTodaysOnByHandMark)
{
    struct Case {
        QDateTime now;
        bool setupDone;
        bool onByHand;
        const char* markDay; // the day the on-by-hand mark belongs to
        bool offHours;
    };
    const Case cases[] = {
        {local(2026, 3, 5, 10, 0), true, false, "2026-03-05", false},
        {local(2026, 3, 5, 7, 0), true, false, "2026-03-05", true},
        {local(2026, 3, 5, 7, 0), true, true, "2026-03-05", false},
        {local(2026, 3, 7, 12, 0), true, true, "2026-03-07", false}, // Saturday, switched on today
        {local(2026, 3, 7, 12, 0), true, true, "2026-03-06", true},  // mark of another day
        {local(2026, 3, 7, 12, 0), true, false, "2026-03-07", true},
        {local(2026, 3, 5, 10, 0), false, true, "2026-03-05", true}, // before setup always off
    };
    start();
    for (const auto& c : cases) {
        at(c.now);
        state->editPrefs([&](Preferences& p) { p.setupDone = c.setupDone; });
        Day d = state->today();
        d.date = QString::fromUtf8(c.markDay);
        d.onByHand = c.onByHand;
        state->setToday(d);
        scheduler->applyWorkHours();
        EXPECT_EQ(layer->offHours(), c.offHours) << c.now.toLocalTime().toString(Qt::ISODate).toStdString();
    }
}

TEST_F(SchedulerTest, OffHoursFlagIsWrittenOnlyWhenItChanges)
{
    at(local(2026, 3, 5, 7, 0));
    start();
    EXPECT_TRUE(layer->offHours());
    int changes = 0;
    QObject::connect(layer.get(), &SeeingLayer::offHoursChanged, [&] { ++changes; });
    scheduler->tick();
    scheduler->tick();
    EXPECT_EQ(changes, 0);
    at(local(2026, 3, 5, 8, 30));
    scheduler->tick();
    scheduler->tick();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(layer->offHours());
}

TEST_F(SchedulerTest, BeforeSetupNothingIsAskedForAndNotingStaysOff)
{
    state->editPrefs([](Preferences& p) { p.setupDone = false; });
    clearMorning();
    start();
    at(local(2026, 3, 5, 9, 0));
    scheduler->tick();
    at(local(2026, 3, 5, 19, 0));
    idle.idle = 400;
    scheduler->tick();
    EXPECT_TRUE(layer->offHours());
    EXPECT_EQ(mornings, 0);
    EXPECT_EQ(evenings, 0);
    EXPECT_FALSE(state->today().morningShownAt);
    EXPECT_FALSE(state->today().eveningShownAt);
}

TEST_F(SchedulerTest, MorningMomentIsUsedUpOnceReached)
{
    struct Case {
        QDateTime now;
        double idle;
        bool morningCard;
        bool marked;
        bool card;
    };
    const Case cases[] = {
        {local(2026, 3, 5, 8, 59, 59), 0, true, false, false},
        {local(2026, 3, 5, 9, 0), 0, true, true, true},      // at the start time itself
        {local(2026, 3, 5, 11, 59, 59), 0, true, true, true},
        {local(2026, 3, 5, 12, 0), 0, true, true, false},    // start plus exactly three hours
        {local(2026, 3, 5, 9, 30), 0, false, true, false},   // card switched off
        {local(2026, 3, 5, 9, 30), 119, true, true, true},
        {local(2026, 3, 5, 9, 30), 120, true, false, false}, // not at the Mac yet
        {local(2026, 3, 7, 9, 30), 0, true, false, false},   // Saturday
    };
    for (const auto& c : cases) {
        SchedulerFixture f;
        f.at(c.now);
        f.clearMorning();
        f.state->editPrefs([&](Preferences& p) { p.morningCard = c.morningCard; });
        f.idle.idle = c.idle;
        f.start(); // the first tick
        f.scheduler->tick(); // a second tick never asks again
        const auto label = c.now.toLocalTime().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(f.state->today().morningShownAt.has_value(), c.marked) << label;
        if (c.marked) {
            EXPECT_EQ(*f.state->today().morningShownAt, c.now) << label;
        }
        EXPECT_EQ(f.mornings, c.card ? 1 : 0) << label;
    }
}

TEST_F(SchedulerTest, MorningWaitsWhileTheUserIsAway)
{
    at(local(2026, 3, 5, 8, 0));
    clearMorning();
    start();
    at(local(2026, 3, 5, 9, 10));
    goAway(1000);
    idle.idle = 0; // input again, but the layer has not seen it yet
    scheduler->tick();
    EXPECT_FALSE(state->today().morningShownAt);
    comeBack();
    scheduler->tick();
    EXPECT_TRUE(state->today().morningShownAt);
    EXPECT_EQ(mornings, 1);
}

TEST_F(SchedulerTest, EveningComesAfterTheStopWithFiveMinutesIdleOnATouchedDay)
{
    struct Case {
        const char* name;
        QDateTime now;
        double idle;
        bool touched;
        bool closed;
        const char* stopTime;
        bool card;
    };
    const Case cases[] = {
        {"after stop, idle, touched", local(2026, 3, 5, 18, 10), 300, true, false, "18:00", true},
        {"at the stop time", local(2026, 3, 5, 18, 0), 300, true, false, "18:00", true},
        {"before stop", local(2026, 3, 5, 17, 59, 59), 300, true, false, "18:00", false},
        {"not idle long enough", local(2026, 3, 5, 18, 10), 299, true, false, "18:00", false},
        {"nothing touched", local(2026, 3, 5, 18, 10), 600, false, false, "18:00", false},
        {"day closed", local(2026, 3, 5, 18, 10), 600, true, true, "18:00", false},
        {"small hours", local(2026, 3, 6, 2, 0), 600, true, false, "01:00", false},
        {"unreadable stop", local(2026, 3, 5, 23, 0), 600, true, false, "late", false},
        {"Saturday", local(2026, 3, 7, 19, 0), 600, true, false, "18:00", false},
    };
    for (const auto& c : cases) {
        SchedulerFixture f;
        f.at(c.now);
        f.state->editPrefs([&](Preferences& p) { p.stopTime = QString::fromUtf8(c.stopTime); });
        if (c.closed)
            f.state->editToday([&](Day& d) { d.closedAt = c.now.addSecs(-60); });
        f.touched = c.touched;
        f.idle.idle = c.idle;
        f.start();
        f.scheduler->tick();
        EXPECT_EQ(f.evenings, c.card ? 1 : 0) << c.name;
        EXPECT_EQ(f.state->today().eveningShownAt.has_value(), c.card) << c.name;
        if (c.card) {
            EXPECT_TRUE(f.debugText().contains(QStringLiteral("evening card after a pause past the stop"))) << c.name;
        }
    }
}

TEST_F(SchedulerTest, EveningIsShownOncePerDayAndAgainTheNextDay)
{
    at(local(2026, 3, 5, 18, 30));
    idle.idle = 400;
    start();
    scheduler->tick();
    scheduler->tick();
    EXPECT_EQ(evenings, 1);
    at(local(2026, 3, 6, 18, 30)); // Friday
    scheduler->tick();
    EXPECT_EQ(state->today().date, QStringLiteral("2026-03-06"));
    EXPECT_EQ(evenings, 2);
}

TEST_F(SchedulerTest, WelcomeBackAfterTwentyMinutesAway)
{
    struct Case {
        double awayFor; // seconds from the last input to the return
        std::optional<int> minutes;
    };
    const Case cases[] = {
        {19 * 60 + 59, std::nullopt},
        {20 * 60, 20},
        {45 * 60 + 30, 45},
    };
    for (const auto& c : cases) {
        SchedulerFixture f;
        f.at(local(2026, 3, 5, 14, 0));
        f.start();
        f.goAway(900); // last input at 13:45
        EXPECT_TRUE(f.scheduler->wasAway());
        ASSERT_TRUE(f.scheduler->awaySince());
        EXPECT_EQ(*f.scheduler->awaySince(), local(2026, 3, 5, 13, 45));
        f.t.clock.set(local(2026, 3, 5, 13, 45).addSecs(qint64(c.awayFor)));
        f.comeBack();
        EXPECT_FALSE(f.scheduler->wasAway());
        if (c.minutes) {
            EXPECT_EQ(f.welcomes, QList<int>{*c.minutes}) << c.awayFor;
        } else {
            EXPECT_TRUE(f.welcomes.isEmpty()) << c.awayFor;
        }
    }
}

TEST_F(SchedulerTest, WelcomeBackNotWithinHalfAnHourOfAnotherCard)
{
    struct Case {
        const char* name;
        std::optional<qint64> morningAgo;
        std::optional<qint64> eveningAgo;
        bool closed;
        bool switchedOn;
        bool card;
    };
    const Case cases[] = {
        {"no other card", std::nullopt, std::nullopt, false, true, true},
        {"morning 29 min ago", 29 * 60, std::nullopt, false, true, false},
        {"morning 30 min ago", 30 * 60, std::nullopt, false, true, true},
        {"evening 10 min ago", std::nullopt, 10 * 60, false, true, false},
        {"evening in the future", std::nullopt, -60, false, true, false},
        {"day closed", std::nullopt, std::nullopt, true, true, false},
        {"switched off", std::nullopt, std::nullopt, false, false, false},
    };
    for (const auto& c : cases) {
        SchedulerFixture f;
        const QDateTime back = local(2026, 3, 5, 15, 0);
        f.at(local(2026, 3, 5, 14, 30));
        f.state->editPrefs([&](Preferences& p) { p.welcomeBackCard = c.switchedOn; });
        f.start();
        f.goAway(900);
        f.at(back);
        f.state->editToday([&](Day& d) {
            d.morningShownAt = c.morningAgo ? std::optional(back.addSecs(-*c.morningAgo)) : std::nullopt;
            d.eveningShownAt = c.eveningAgo ? std::optional(back.addSecs(-*c.eveningAgo)) : std::nullopt;
            if (c.closed)
                d.closedAt = back.addSecs(-7200);
        });
        f.comeBack();
        EXPECT_EQ(f.welcomes.size(), c.card ? 1 : 0) << c.name;
    }
}

TEST_F(SchedulerTest, ASecondAwaySignalOnlyMovesTheStart)
{
    at(local(2026, 3, 5, 14, 0));
    start();
    scheduler->checkWelcomeBack(true);
    EXPECT_EQ(*scheduler->awaySince(), local(2026, 3, 5, 14, 0)); // layer gave none: now
    at(local(2026, 3, 5, 14, 10));
    scheduler->checkWelcomeBack(true);
    at(local(2026, 3, 5, 14, 35));
    scheduler->checkWelcomeBack(false);
    EXPECT_EQ(welcomes, QList<int>{25});
    scheduler->checkWelcomeBack(false); // answered already
    EXPECT_EQ(welcomes, QList<int>{25});
}

TEST_F(SchedulerTest, LaunchCheckTreatsALongPauseAsAReturn)
{
    struct Case {
        const char* name;
        qint64 lastSeenAgo;
        std::optional<qint64> bootAgo; // the system started this long ago
        double idle;
        bool scheduled;
    };
    const Case cases[] = {
        {"899 s, started since", 899, 60, 0, false},
        {"900 s, started since", 900, 60, 0, true},
        {"900 s, started before", 900, 1000, 0, false},
        {"900 s, idle 300", 900, std::nullopt, 300, true},
        {"900 s, idle 299", 900, std::nullopt, 299, false},
    };
    for (const auto& c : cases) {
        SchedulerFixture f;
        const QDateTime now = local(2026, 3, 5, 10, 0);
        f.writeSeenEnding(now.addSecs(-c.lastSeenAgo));
        f.at(now);
        if (c.bootAgo)
            f.power.boot = now.addSecs(-*c.bootAgo);
        f.idle.idle = c.idle;
        f.start();
        EXPECT_EQ(f.delays.pendingCount(), c.scheduled ? 1u : 0u) << c.name;
    }
}

TEST_F(SchedulerTest, LaunchStepAsksForWelcomeBackThreeSecondsLater)
{
    const QDateTime now = local(2026, 3, 5, 10, 0);
    writeSeenEnding(now.addSecs(-25 * 60));
    at(now);
    power.wake = now.addSecs(-30); // a wake time counts as well
    start();
    delays.advance(2.9);
    EXPECT_TRUE(welcomes.isEmpty());
    delays.advance(0.2);
    EXPECT_EQ(welcomes, QList<int>{25});
    EXPECT_TRUE(debugText().contains(QStringLiteral("welcome back after launch: last seen 2026-03-05 08:35:00 +0000")));
}

TEST_F(SchedulerTest, LaunchStepWaitsForTheAwayFlagWhenTheUserIsAway)
{
    const QDateTime now = local(2026, 3, 5, 10, 0);
    writeSeenEnding(now.addSecs(-40 * 60));
    at(now);
    idle.idle = 1000;
    layer->tick(); // the layer finds the user away before the scheduler starts
    start();
    delays.advance(3.0);
    EXPECT_TRUE(welcomes.isEmpty());
    EXPECT_FALSE(debugText().contains(QStringLiteral("welcome back after launch")));
    at(local(2026, 3, 5, 10, 10));
    comeBack();
    EXPECT_EQ(welcomes, QList<int>{26}); // from the layer's last input at 09:43:20
}

TEST_F(SchedulerTest, PrunesAtCreationAndAgainAtTheDayRoll)
{
    const QString oldest = t.rt().dataPath(QStringLiteral("seen/2026-02-18.jsonl"));
    const QString edge = t.rt().dataPath(QStringLiteral("seen/2026-02-19.jsonl"));
    const QString log = t.rt().dataPath(QStringLiteral("api-log/2026-02-19.jsonl"));
    writeFile(oldest, "{}\n");
    writeFile(edge, "{}\n");
    writeFile(log, "{}\n");
    at(local(2026, 3, 5, 23, 0));
    start();
    EXPECT_FALSE(QFile::exists(oldest));
    EXPECT_TRUE(QFile::exists(edge));
    scheduler->tick(); // the first tick of the day does not prune a second time
    EXPECT_EQ(debugText().count(QStringLiteral("pruned ")), 1);
    at(local(2026, 3, 6, 3, 59));
    scheduler->tick();
    EXPECT_TRUE(QFile::exists(edge));
    EXPECT_EQ(state->today().date, QStringLiteral("2026-03-05"));

    at(local(2026, 3, 6, 4, 0, 30));
    scheduler->tick();
    EXPECT_EQ(state->today().date, QStringLiteral("2026-03-06"));
    ASSERT_TRUE(state->yesterday());
    EXPECT_EQ(state->yesterday()->date, QStringLiteral("2026-03-05"));
    EXPECT_EQ(scheduler->prunedOn(), QStringLiteral("2026-03-06"));
    EXPECT_FALSE(QFile::exists(edge));
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(SchedulerTest, TimerFiresTheTick)
{
    at(local(2026, 3, 5, 7, 0));
    start();
    EXPECT_TRUE(layer->offHours());
    at(local(2026, 3, 5, 8, 45));
    QMetaObject::invokeMethod(scheduler->timer(), "timeout", Qt::DirectConnection);
    EXPECT_FALSE(layer->offHours());
}

TEST(LinuxPowerClockTest, ReadsTheBootTimeLine)
{
    struct Case {
        QByteArray text;
        std::optional<qint64> seconds;
    };
    const Case cases[] = {
        {"cpu  1 2 3\nintr 5\nctxt 9\nbtime 1772690000\nprocesses 3\n", 1772690000},
        {"btime   1772690001", 1772690001},
        {"cpu 1 2\nprocesses 3\n", std::nullopt},
        {"btime soon\n", std::nullopt},
        {"xbtime 12\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = LinuxPowerClock::parseBootTime(c.text);
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.text.toStdString();
        if (c.seconds) {
            EXPECT_EQ(got->toSecsSinceEpoch(), *c.seconds);
        }
    }
}

TEST(LinuxPowerClockTest, ReadsThisSystemsBootTimeAndKnowsNoWakeTime)
{
    LinuxPowerClock clock;
    EXPECT_FALSE(clock.wakeTime());
    if (QFile::exists(QStringLiteral("/proc/stat"))) {
        const auto boot = clock.bootTime();
        ASSERT_TRUE(boot);
        EXPECT_GT(boot->toSecsSinceEpoch(), 0);
    }
    EXPECT_FALSE(LinuxPowerClock(QStringLiteral("/nonexistent/stat")).bootTime());
}
