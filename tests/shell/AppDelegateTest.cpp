#include "model/AppState.h"
#include "model/SerialQueue.h"
#include "model/ThreadStore.h"
#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakePowerClock.h"
#include "platform/fake/FakeDelays.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeWorkspace.h"
#include "seeing/SeeingLayer.h"
#include "shell/AppDelegate.h"
#include "sorting/Brain.h"
#include "sorting/Matcher.h"
#include "sorting/Scheduler.h"
#include "sorting/Sorter.h"
#include "platform/HotKey.h"
#include "shell/LaunchRequest.h"
#include "shell/StatusMenu.h"
#include "shell/ScreenInfo.h"
#include "shell/ToastPanel.h"
#include "shell/ToastWindow.h"
#include "support/TestRuntime.h"

#include <QFile>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Sorts nothing and asks the AI nothing.
class QuietSorter final : public Sorter {
public:
    QCoro::Task<Match> match(Sighting, QList<WorkThread>, const RuleBook&, QList<QString>, QList<WorkThread>) override
    {
        co_return Match{};
    }
    QCoro::Task<bool> askTogether(Sighting, Sighting, int) override { co_return false; }
    QCoro::Task<std::optional<QString>> askJoin(Candidate, QList<WorkThread>, QList<WorkThread>) override
    {
        co_return std::nullopt;
    }
    bool mayAsk() const override { return false; }
};

// One program on the fake desktop, in a temporary folder.
struct Rig {
    test::TestRuntime t;
    FakeWorkspace workspace;
    FakeFrontWindowSource window;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    FakeHotKeys keys;
    FakeLoginItem login;
    FakeDesktopSettings desktop;
    FakeDelays delays{t.clock};
    QtScreenInfo screens;
    SerialQueue accessibility{QStringLiteral("tolm.accessibility")};
    SerialQueue browser{QStringLiteral("tolm.browser")};
    FakeAccessibilityTree tree;
    FakePowerClock power;
    QuietSorter sorter;
    std::unique_ptr<AppDelegate> delegate;

    ~Rig()
    {
        delegate.reset();
        t.flush();
    }

    // A run outside a test copy, in the temporary home.
    void normalRun()
    {
        t.env.vars.remove(QStringLiteral("TOLM_DATA_DIR"));
        t.restart();
    }
    void setupDone(bool done = true)
    {
        AppState state(t.rt());
        state.editPrefs([&](Preferences& p) { p.setupDone = done; });
    }
    AppDelegate& make()
    {
        delegate = std::make_unique<AppDelegate>(t.rt(), AppDelegate::Platform{workspace, window, idle, browsers, keys, login, desktop, delays, screens, nullptr, accessibility, browser, tree, power, sorter, nullptr});
        return *delegate;
    }
    QString log()
    {
        t.flush();
        return QString::fromUtf8(test::readFile(t.rt().dataPath(QStringLiteral("debug.log"))));
    }
    // Moves the clock, lets the observation layer look once and its results arrive.
    void step(double seconds)
    {
        t.clock.advance(seconds);
        delegate->seeing().tick();
        for (int i = 0; i < 4; ++i) {
            accessibility.flush();
            browser.flush();
            QCoreApplication::processEvents();
        }
    }
    // An application whose windows give no name has been in front for 15 minutes and
    // the user is at the keyboard: the which-thread question about it is due.
    void namelessAppForAQuarterHour()
    {
        workspace.front = RunningApp{QStringLiteral("Notes"), QStringLiteral("org.example.Notes"), 300, 3};
        window.setWindow(300, std::nullopt);
        step(1);
        step(Brain::stuckSeconds);
        idle.idle = 10;
    }
    QStringList lines()
    {
        QStringList out;
        for (const QString& line : log().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out << line.section(QLatin1Char(' '), 1);
        return out;
    }
};

struct Delegate : ::testing::Test, Rig {};

// Which of the two windows is on screen: "home <tab>", "setup" or "".
QString shownWindow(AppDelegate& d)
{
    if (d.home().window() && d.home().window()->isVisible() && d.home().root())
        return QStringLiteral("home ") + d.home().root()->property("tab").toString();
    if (d.setupWindow().window() && d.setupWindow().window()->isVisible())
        return QStringLiteral("setup");
    return {};
}

} // namespace

TEST_F(Delegate, LaunchByHandWithSetupDoneOpensHomeAndRegistersTheLoginItem)
{
    normalRun();
    setupDone();
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    const QStringList l = lines();
    EXPECT_TRUE(l.contains(QStringLiteral("launched by hand")));
    EXPECT_EQ(shownWindow(*delegate), QStringLiteral("home home"));
    EXPECT_TRUE(login.enabled);
    EXPECT_TRUE(keys.held.contains(HotKey::kNoteKeyID));
}

// Copies left by saves a kill cut short go at start, and the log says how many.
TEST_F(Delegate, CopiesLeftByInterruptedSavesGoAtStartAndTheLogCountsThem)
{
    const struct {
        QStringList files;
        const char* line;
    } cases[] = {
        {{QStringLiteral("threads.json.0abc123.tmp")}, "removed 1 copy left by an interrupted save"},
        {{QStringLiteral("threads.json.0abc123.tmp"), QStringLiteral("state.json.1xyz789.tmp")},
            "removed 2 copies left by interrupted saves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Rig run;
        run.normalRun();
        run.setupDone();
        for (const QString& name : c.files)
            test::writeFile(run.t.rt().dataPath(name), "{}");
        run.make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
        EXPECT_TRUE(run.lines().contains(QString::fromLatin1(c.line))) << run.log().toStdString();
        for (const QString& name : c.files)
            EXPECT_FALSE(QFile::exists(run.t.rt().dataPath(name))) << name.toStdString();
    }
}

TEST_F(Delegate, LaunchAtLoginOrByLinkOpensNoWindow)
{
    for (const QStringList& args : {QStringList{"vesk", "--autostart"}, QStringList{"vesk", "tolm://note"}}) {
        Rig run;
        run.normalRun();
        run.setupDone();
        run.login.enabled = true;
        run.make().startUp(LaunchRequest::fromArguments(args));
        const QStringList l = run.lines();
        EXPECT_TRUE(l.contains(QStringLiteral("launched at login or by a link"))) << args.join(' ').toStdString();
        EXPECT_EQ(shownWindow(*run.delegate), QString()) << args.join(' ').toStdString();
        EXPECT_EQ(run.login.changes, 0); // already enabled: not again
    }
}

TEST_F(Delegate, AnEntryTheUserSwitchedOffStaysAsItIs)
{
    normalRun();
    setupDone();
    login.switchedOff = true;
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    EXPECT_EQ(login.changes, 0);
    EXPECT_EQ(login.status(), LoginItem::Status::switchedOff);
}

TEST_F(Delegate, FirstRunShowsSetupEvenAtLoginAndLeavesTheLoginItem)
{
    normalRun();
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    EXPECT_EQ(shownWindow(*delegate), QStringLiteral("setup"));
    EXPECT_EQ(login.changes, 0);
}

TEST_F(Delegate, LoginItemOnlyWhenThePreferenceAsks)
{
    normalRun();
    AppState state(t.rt());
    state.editPrefs([](Preferences& p) {
        p.setupDone = true;
        p.openAtLogin = false;
    });
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    EXPECT_EQ(login.changes, 0);
}

TEST_F(Delegate, TestCopyOpensNoHomeHasNoKeysAndNeverTouchesTheLoginItem)
{
    setupDone();
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    const QStringList l = lines();
    EXPECT_TRUE(l.contains(QStringLiteral("test copy running on ") + t.rt().dataDirectory()));
    EXPECT_EQ(shownWindow(*delegate), QString());
    EXPECT_EQ(login.changes, 0);
    EXPECT_EQ(keys.grabCalls, 0);
}

TEST_F(Delegate, CommandsOutsideATestCopy)
{
    normalRun();
    setupDone();
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    delegate->handleCommand({"tolm://home", "tolm://settings", "tolm://which", "tolm://Home", "tolm://note?x=1"});
    const QStringList l = lines();
    const QStringList expected = {
        "open url tolm://home",
        "open url tolm://settings",
        "ignored tolm://which: test copies only",
        "ignored tolm://Home: test copies only",
        "open url tolm://note",
    };
    // Then the resume panel's earlier card is closed and the note shown.
    EXPECT_EQ(l.mid(l.size() - expected.size() - 2, expected.size()), expected);
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("card note shown frame=")));
    EXPECT_EQ(shownWindow(*delegate), QStringLiteral("home settings"));
}

TEST_F(Delegate, SignInCallbackGoesToTheAccountStoreUnlogged)
{
    normalRun();
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    QList<QUrl> received;
    delegate->setAuthCallback([&](const QUrl& url) {
        received << url;
        return true;
    });
    delegate->handleCommand({"tolm://auth?code=SECRET123&state=S"});
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().query(), QStringLiteral("code=SECRET123&state=S"));
    EXPECT_FALSE(log().contains(QStringLiteral("auth")));

    // Without an account store it is refused by name alone.
    delegate->setAuthCallback({});
    delegate->handleCommand({"tolm://auth?code=SECRET123"});
    EXPECT_TRUE(lines().contains(QStringLiteral("ignored tolm://auth: test copies only")));
    EXPECT_FALSE(log().contains(QStringLiteral("SECRET123")));
}

TEST_F(Delegate, TestCopyCommandsAndChannel)
{
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    delegate->handleCommand({"tolm://font?set=A&code=X"});
    EXPECT_EQ(delegate->state().prefs().fontSet, QStringLiteral("A"));
    EXPECT_TRUE(lines().contains(QStringLiteral("open url tolm://font")));
    EXPECT_FALSE(log().contains(QStringLiteral("code=X")));

    delegate->runTestCopyCommand(QStringLiteral("font?set=C"));
    EXPECT_EQ(delegate->state().prefs().fontSet, QStringLiteral("A")); // runs on the next pass
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate->state().prefs().fontSet, QStringLiteral("C"));
    EXPECT_EQ(AppState(t.rt()).prefs().fontSet, QStringLiteral("C"));

    delegate->runTestCopyCommand(QStringLiteral("font set"));
    delegate->handleCommand({"tolm://font?set=../../../etc/passwd"});
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate->state().prefs().fontSet, QStringLiteral("default"));
    EXPECT_EQ(AppState(t.rt()).prefs().fontSet, QStringLiteral("default"));
    delegate->handleCommand({"tolm://font?set=B"});
    EXPECT_EQ(delegate->state().prefs().fontSet, QStringLiteral("B"));
    delegate->handleCommand({"tolm://font"});
    EXPECT_EQ(delegate->state().prefs().fontSet, QStringLiteral("default"));
}

TEST_F(Delegate, TestCopyChannelIsClosedInANormalRun)
{
    normalRun();
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    // The scheduler's first tick (and its pruning line) runs on the next pass.
    QCoreApplication::processEvents();
    const QString before = log();
    delegate->runTestCopyCommand(QStringLiteral("note"));
    QCoreApplication::processEvents();
    EXPECT_EQ(log(), before);
}

TEST_F(Delegate, LaterLaunchesAreHandledLikeTheirRequests)
{
    normalRun();
    setupDone();
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    delegate->receiveLaunch(LaunchRequest::fromLines({"reopen"}));
    delegate->receiveLaunch(LaunchRequest::fromLines({"open tolm://resume"}));
    const QStringList l = lines();
    const QStringList expected = {"opened again", "open url tolm://resume", "card  close requested, open=false"};
    EXPECT_EQ(l.mid(l.size() - expected.size() - 1, expected.size()), expected);
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("card resume shown frame=")));
}

TEST_F(Delegate, NoteKeyReachesTheNoteAction)
{
    normalRun();
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    keys.press(49, HotKey::kControl | HotKey::kOption);
    QCoreApplication::processEvents();
    EXPECT_TRUE(lines().last().startsWith(QStringLiteral("card note shown frame=")));
}

TEST_F(Delegate, ChangesWithinTheDebounceGiveOneRefresh)
{
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    auto* debounce = delegate->findChild<QTimer*>(QStringLiteral("refreshDebounce"));
    ASSERT_NE(debounce, nullptr);
    EXPECT_EQ(debounce->interval(), 50);
    for (int i = 0; i < 5; ++i)
        delegate->threads().edit([](QList<WorkThread>&) {});
    delegate->state().setLastMissed(QStringLiteral("x"));
    delegate->seeing().setOffHours(true);
    EXPECT_TRUE(debounce->isActive());
    EXPECT_EQ(delegate->refreshCount(), 0);
    // The timer fires once, after the last change.
    QMetaObject::invokeMethod(debounce, "timeout");
    debounce->stop();
    EXPECT_EQ(delegate->refreshCount(), 1);
}

TEST_F(Delegate, StatusValueSaysHonestlyWhatIsSeen)
{
    struct Case {
        bool testCopy;
        bool trusted;
        bool offHours;
        const char* value;
    };
    const Case cases[] = {
        {false, false, false, "Vesk can't see window names"},
        {false, true, false, "Vesk is on"},
        {false, true, true, "Paused"},
        {true, false, false, "Vesk is on"}, // a test copy shows no missing access unless asked
    };
    for (const auto& c : cases) {
        Rig run;
        if (!c.testCopy)
            run.normalRun();
        run.window.trusted = c.trusted;
        run.make().startUp(LaunchRequest::fromArguments({"vesk"}));
        QCoreApplication::processEvents();
        run.delegate->seeing().setOffHours(c.offHours);
        run.delegate->refreshStatusItem();
        EXPECT_EQ(run.delegate->statusValue(), QString::fromUtf8(c.value)) << c.value;
    }
}

TEST_F(Delegate, TheStatusIconIsSetAgainOnlyWhenItLooksDifferent)
{
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(delegate->hasStatusItem());
    const auto icon = [&] { return delegate->statusItem()->icon().cacheKey(); };
    const auto refreshWith = [&](bool offHours) {
        delegate->seeing().setOffHours(offHours);
        delegate->refreshStatusItem();
        return icon();
    };
    const auto on = refreshWith(false);
    EXPECT_TRUE(delegate->statusItem()->toolTip().endsWith(QStringLiteral("\nVesk is on")));
    // Refreshes that change nothing the icon shows keep the icon that is there.
    for (int i = 0; i < 3; ++i) {
        delegate->refreshAfterChange();
        delegate->refreshStatusItem();
    }
    EXPECT_EQ(icon(), on);
    // A change it shows sets a new one, and going back sets one again.
    const auto off = refreshWith(true);
    EXPECT_NE(off, on);
    EXPECT_TRUE(delegate->statusItem()->toolTip().endsWith(QStringLiteral("\nPaused")));
    EXPECT_EQ(refreshWith(true), off);
    EXPECT_NE(refreshWith(false), off);
}

TEST_F(Delegate, WithoutATrayTheProgramRunsAndSaysSoOnce)
{
    normalRun();
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    // The offscreen platform has no status area.
    EXPECT_EQ(log().count(QStringLiteral("no status area")), 1);
    EXPECT_FALSE(delegate->toastAnchor());
}

TEST_F(Delegate, NoticeShowsTheSampleToastInATestCopyOnly)
{
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    EXPECT_EQ(delegate->toastPanel(), nullptr); // no views are loaded before a toast
    delegate->handleCommand({"tolm://notice"});
    ASSERT_NE(delegate->toastPanel(), nullptr);
    ASSERT_NE(delegate->toastPanel()->panel(), nullptr);
    EXPECT_TRUE(delegate->toastPanel()->panel()->isVisible());

    Rig normal;
    normal.normalRun();
    normal.make().startUp(LaunchRequest::fromArguments({"vesk"}));
    normal.delegate->handleCommand({"tolm://notice"});
    EXPECT_EQ(normal.delegate->toastPanel(), nullptr);
}

namespace {

WorkThread thread(const QString& id, const QString& status, bool withPlace)
{
    WorkThread t;
    t.id = id;
    t.title = id.toUpper();
    t.status = status;
    if (withPlace)
        t.lastLocation = WorkThread::Location{QStringLiteral("Editor"), {}, {}, {}, QDateTime::currentDateTimeUtc(), {}, {}};
    return t;
}

} // namespace

TEST_F(Delegate, FirstThreadToastNamesTheFirstOpenThreadWithAPlaceOnce)
{
    normalRun();
    setupDone();
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    // Nothing with a place yet: waits, writes nothing.
    delegate->threads().setThreads({thread("a", "open", false), thread("b", "closed", true)});
    delegate->announceFirstThread();
    EXPECT_FALSE(delegate->state().prefs().firstThreadShown);
    EXPECT_EQ(delegate->toastPanel(), nullptr);

    delegate->threads().setThreads({thread("a", "open", false), thread("c", "open", true), thread("d", "open", true)});
    delegate->announceFirstThread();
    EXPECT_TRUE(delegate->state().prefs().firstThreadShown);
    ASSERT_NE(delegate->toastPanel(), nullptr);
    EXPECT_TRUE(AppState(t.rt()).prefs().firstThreadShown); // saved: never again, also after a restart
    const auto generation = delegate->toastPanel()->generation();
    delegate->announceFirstThread();
    EXPECT_EQ(delegate->toastPanel()->generation(), generation);
}

TEST_F(Delegate, FirstThreadToastWaitsForSetup)
{
    normalRun();
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    delegate->threads().setThreads({thread("c", "open", true)});
    delegate->announceFirstThread();
    EXPECT_FALSE(delegate->state().prefs().firstThreadShown);
}

TEST_F(Delegate, MenuIsBuiltAfreshWhenItOpens)
{
    normalRun();
    setupDone();
    window.trusted = false;
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    QMenu* menu = delegate->statusMenu();
    ASSERT_NE(menu, nullptr);
    const auto titles = [&] {
        emit menu->aboutToShow();
        QStringList list;
        for (QAction* a : menu->actions())
            list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list;
    };
    EXPECT_EQ(titles(), (QStringList{"Resume", "Your threads", "Before you go", "-", "Pause", "Pause for an hour",
                                     "Forget the last 15 minutes", QStringLiteral("Turn on accessibility"),
                                     "-", "Quit Vesk"}));
    // Later state shows at the next opening.
    window.trusted = true;
    delegate->seeing().tick();
    QCoreApplication::processEvents();
    delegate->seeing().setOffHours(true);
    const QStringList later = titles();
    EXPECT_FALSE(later.contains(QStringLiteral("Turn on accessibility")));
    EXPECT_TRUE(later.contains(QStringLiteral("Turn on now")) || later.contains(QStringLiteral("Turn on for today")));
    EXPECT_EQ(menu->actions().size(), later.size()); // rebuilt, not added to

    // An entry runs its command.
    for (QAction* a : menu->actions())
        if (a->text() == u"Your threads")
            a->trigger();
    EXPECT_EQ(shownWindow(*delegate), QStringLiteral("home home"));
    window.trusted = false;
    delegate->seeing().tick();
    QCoreApplication::processEvents();
    for (QAction* a : (emit menu->aboutToShow(), menu->actions()))
        if (a->text() == QStringLiteral("Turn on accessibility"))
            a->trigger();
    EXPECT_TRUE(tree.accessRequested);
    EXPECT_TRUE(lines().contains(QStringLiteral("accessibility: switched on for the session")));
}

TEST_F(Delegate, AiSortingFollowsThePreferenceAndIsAllowedOnceTheDelegateIsGone)
{
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    ASSERT_TRUE(Matcher::sortingAllowed);
    EXPECT_TRUE(Matcher::sortingAllowed());
    delegate->state().editPrefs([](Preferences& p) { p.sortWithClaude = false; });
    EXPECT_FALSE(Matcher::sortingAllowed());
    delegate.reset();
    EXPECT_TRUE(Matcher::sortingAllowed());
    Matcher::sortingAllowed = {};
}

TEST_F(Delegate, PauseAndTurnOnThroughTheMenu)
{
    // Thursday 09:00 in Berlin, inside the work hours.
    normalRun();
    setupDone();
    window.trusted = true;
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    QCoreApplication::processEvents(); // the scheduler's first tick
    ASSERT_TRUE(delegate->scheduler().isOnNow());
    EXPECT_FALSE(delegate->seeing().offHours());

    delegate->menuPause();
    EXPECT_TRUE(delegate->brain().isPaused());
    delegate->refreshStatusItem();
    EXPECT_EQ(delegate->statusValue(), QStringLiteral("Paused"));
    EXPECT_EQ(StatusMenu::switchEntries(delegate->menuState()).first().title, QStringLiteral("Turn on"));

    delegate->menuStart();
    EXPECT_FALSE(delegate->brain().isPaused());
    EXPECT_FALSE(delegate->state().today().onByHand);
    EXPECT_TRUE(lines().contains(QStringLiteral("switch: on")));

    delegate->menuPauseHour();
    EXPECT_TRUE(delegate->brain().isPaused());
    delegate->menuStart();
    delegate->menuStart(); // noting, inside the hours: pauses until turned on
    EXPECT_TRUE(delegate->brain().isPaused());
    EXPECT_TRUE(lines().contains(QStringLiteral("switch: off")));
}

TEST_F(Delegate, OffHoursTurnOnNowMarksTheDayByHand)
{
    // Thursday 07:00 in Berlin: before the start time.
    t.clock.set(test::local(2026, 3, 5, 7, 0));
    normalRun();
    setupDone();
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(delegate->seeing().offHours());
    EXPECT_EQ(StatusMenu::switchEntries(delegate->menuState()).first().title, QStringLiteral("Turn on now"));
    delegate->menuStart();
    EXPECT_TRUE(delegate->state().today().onByHand);
    EXPECT_FALSE(delegate->seeing().offHours());
    EXPECT_TRUE(lines().contains(QStringLiteral("switch: on by hand")));
    EXPECT_EQ(StatusMenu::switchEntries(delegate->menuState()).first().title, QStringLiteral("Turn off for today"));
}

TEST_F(Delegate, WhichCommandAsksAboutAnAppInATestCopy)
{
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    delegate->handleCommand({"tolm://which"});
    ASSERT_TRUE(delegate->brain().question());
    EXPECT_EQ(delegate->brain().question()->bundleID, QStringLiteral("com.momenta.agenda.macos"));
    EXPECT_TRUE(delegate->seeing().hidesNames().contains(QStringLiteral("com.momenta.agenda.macos")));
    EXPECT_TRUE(delegate->statusValue().contains(QStringLiteral("Which thread is this?")));
    // Without a window in front, "which2" only logs.
    delegate->brain().setQuestion(std::nullopt);
    delegate->handleCommand({"tolm://which2"});
    EXPECT_FALSE(delegate->brain().question());
}

TEST_F(Delegate, ForgettingAlwaysShowsItsToast)
{
    make().startUp(LaunchRequest::fromArguments({"vesk"}));
    delegate->menuForget();
    EXPECT_TRUE(lines().contains(QStringLiteral("forgot the last 15 minutes")));
    ASSERT_NE(delegate->toastPanel(), nullptr);
    EXPECT_TRUE(delegate->toastPanel()->panel()->isVisible());
}

namespace {
const QString kNotes = QStringLiteral("org.example.Notes");
}

TEST_F(Delegate, PeriodicCheckAsksAboutAnUnreadableAppAndMarksIt)
{
    normalRun();
    setupDone();
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    namelessAppForAQuarterHour();
    ASSERT_TRUE(delegate->seeing().unreadable());
    ASSERT_FALSE(delegate->seeing().hidesNames().contains(kNotes));

    delegate->periodicCheck();
    ASSERT_TRUE(delegate->brain().question());
    EXPECT_EQ(delegate->brain().question()->kind, Brain::Stuck::Kind::unreadable);
    EXPECT_EQ(delegate->brain().question()->bundleID, kNotes);
    EXPECT_FALSE(delegate->brain().stuck()); // moved, not copied
    EXPECT_EQ(delegate->seeing().hidesNames().value(kNotes), QStringLiteral("Notes"));
    EXPECT_TRUE(delegate->statusValue().contains(QStringLiteral("Which thread is this?")));
}

TEST_F(Delegate, PeriodicCheckAsksNothingWithTheWhichThreadCardOff)
{
    normalRun();
    AppState state(t.rt());
    state.editPrefs([](Preferences& p) {
        p.setupDone = true;
        p.whichThreadCard = false;
    });
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    namelessAppForAQuarterHour();
    ASSERT_TRUE(delegate->seeing().unreadable());
    delegate->periodicCheck();
    EXPECT_FALSE(delegate->brain().question());
    EXPECT_FALSE(delegate->brain().stuck());
    EXPECT_FALSE(delegate->seeing().hidesNames().contains(kNotes));
    EXPECT_FALSE(delegate->statusValue().contains(QStringLiteral("Which thread is this?")));
}

TEST_F(Delegate, PeriodicCheckLeavesAQuestionBeingAskedAlone)
{
    normalRun();
    setupDone();
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    namelessAppForAQuarterHour();
    const Brain::Stuck asked =
        Brain::Stuck::unreadable(QStringLiteral("Chat"), QStringLiteral("org.example.Chat"), t.clock.now());
    delegate->brain().setQuestion(asked);
    delegate->periodicCheck();
    ASSERT_TRUE(delegate->brain().question());
    EXPECT_EQ(*delegate->brain().question(), asked);
    EXPECT_FALSE(delegate->brain().stuck()); // not even worked out
    EXPECT_FALSE(delegate->seeing().hidesNames().contains(kNotes));
}

TEST_F(Delegate, APulseWhilePausedDrawsNothingAndNeverComesLate)
{
    normalRun();
    setupDone();
    window.trusted = true;
    make().startUp(LaunchRequest::fromArguments({"vesk", "--autostart"}));
    QCoreApplication::processEvents();
    WorkThread plan;
    plan.id = QStringLiteral("plan");
    plan.title = QStringLiteral("Plan");
    delegate->threads().setThreads({plan});
    workspace.front = RunningApp{QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), 100, 1};
    window.setWindow(100, QStringLiteral("Plan.md"));
    step(1);
    ASSERT_TRUE(delegate->brain().currentSighting());
    const auto attach = [&](const QString& id) {
        Match m;
        m.kind = Match::Kind::thread;
        m.threadID = id;
        m.label = Match::Label::confirmed;
        m.confidence = 1;
        delegate->brain().applyAnswer(m, *delegate->brain().currentSighting());
    };

    // Paused: the place lands in its thread, the icon stays as it is.
    delegate->menuPause();
    attach(QStringLiteral("plan"));
    ASSERT_EQ(delegate->brain().pulses(), 1);
    delegate->refreshAfterChange();
    EXPECT_FALSE(delegate->pulsing());
    // Noting again: the change made while paused does not pulse now.
    delegate->menuStart();
    delegate->refreshAfterChange();
    EXPECT_FALSE(delegate->pulsing());

    // A place landing while noting pulses once, for 0.35 s.
    WorkThread budget = plan;
    budget.id = QStringLiteral("budget");
    delegate->threads().setThreads({plan, budget});
    attach(QStringLiteral("budget"));
    ASSERT_EQ(delegate->brain().pulses(), 2);
    delegate->refreshAfterChange();
    EXPECT_TRUE(delegate->pulsing());
    delays.advance(0.34);
    EXPECT_TRUE(delegate->pulsing());
    delays.advance(0.01);
    EXPECT_FALSE(delegate->pulsing());
}
