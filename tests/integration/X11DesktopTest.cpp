#include "X11Harness.h"
#include "platform/fake/FakeEnvironment.h"
#include "platform/fake/FakeOpener.h"
#include "platform/linux/X11Desktop.h"
#include "seeing/OpenPlace.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <signal.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// The program's X11 back end against a private Xvfb + openbox session.
class X11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!X11Harness::xvfbAvailable())
            GTEST_SKIP() << "Xvfb is not installed";
        QString error;
        ASSERT_TRUE(x.start(&error)) << error.toStdString();
        env.vars.insert("DISPLAY", x.display());
        env.vars.insert("XDG_DATA_HOME", data.path());
        env.vars.insert("XDG_DATA_DIRS", data.path() + "/none");
        env.vars.insert("LANG", "de_DE.UTF-8");
        QDir().mkpath(data.path() + "/applications");
        writeFile(data.path() + "/applications/vesk-sheets.desktop",
                  "[Desktop Entry]\nType=Application\nName=Sheets\nName[de]=Tabellen\nExec=sheets %F\n"
                  "StartupWMClass=Sheets\n");
        desktop = X11Desktop::create(env);
        ASSERT_TRUE(desktop->session);
        ASSERT_TRUE(X11Harness::waitFor([&] { return desktop->frontWindow->isTrusted(); }));
    }

    X11Harness::Window window(const QStringList& args)
    {
        const auto w = x.openWindow(args);
        EXPECT_TRUE(w);
        if (!w)
            return {};
        EXPECT_TRUE(x.waitManaged(w->id));
        return *w;
    }

    bool activate(const X11Harness::Window& w)
    {
        desktop->windows->raise(w.id);
        return X11Harness::waitFor([&] {
            QCoreApplication::processEvents();
            return desktop->session->activeWindow() == w.id;
        });
    }

    X11Harness x;
    QTemporaryDir data;
    FakeEnvironment env;
    std::unique_ptr<X11Desktop> desktop;
};

TEST_F(X11DesktopTest, FrontAppTitlePidAndIdFollowTheActiveWindow)
{
    const auto sheets = window({"--title", "Budget Q3 (3) — Sheets", "--class", "sheets,Sheets"});
    const auto notes = window({"--title", "Plan", "--class", "notes,Notes", "--gtk-id", "org.example.Notes"});
    QList<RunningApp> activated;
    QObject::connect(desktop->workspace.get(), &Workspace::applicationActivated,
                     [&](const RunningApp& app) { activated.append(app); });

    ASSERT_TRUE(activate(sheets));
    auto front = desktop->workspace->frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(*front, (RunningApp{"Tabellen", QString("vesk-sheets"), sheets.pid, sheets.id}));
    EXPECT_EQ(desktop->frontWindow->focusedWindow(*front).title, "Budget Q3 (3) — Sheets");
    EXPECT_EQ(desktop->frontWindow->focusedWindow(*front).document, std::nullopt);

    ASSERT_TRUE(activate(notes));
    front = desktop->workspace->frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(*front, (RunningApp{"Notes", QString("org.example.Notes"), notes.pid, notes.id}));
    EXPECT_EQ(desktop->frontWindow->focusedWindow(*front).title, "Plan");

    // The activation notice names the application that came to the front.
    ASSERT_TRUE(X11Harness::waitFor([&] {
        QCoreApplication::processEvents();
        return !activated.isEmpty() && activated.last().pid == notes.pid;
    }));

    // Its window closes: the read of that app finds nothing, nothing crashes.
    x.terminate(notes.pid);
    ASSERT_TRUE(X11Harness::waitFor([&] { return !desktop->session->windowInfo(notes.id).exists; }));
    EXPECT_EQ(desktop->frontWindow->focusedWindow(*front).title, std::nullopt);
    EXPECT_EQ(desktop->workspace->applicationOf(notes.id), std::nullopt);
}

TEST_F(X11DesktopTest, IdleTimeGrowsWithoutInput)
{
    const double first = desktop->idle->idleSeconds();
    EXPECT_TRUE(X11Harness::waitFor([&] { return desktop->idle->idleSeconds() >= first + 1.0; }));
}

TEST_F(X11DesktopTest, ReopeningRaisesTheWindowWithTheRememberedTitle)
{
    const auto budget = window({"--title", "Budget Q3 — final", "--class", "sheets,Sheets"});
    const auto roadmap = window({"--title", "Roadmap", "--class", "sheets,Sheets"});
    const auto other = window({"--title", "Budget Q3", "--class", "notes,Notes"});
    ASSERT_TRUE(activate(roadmap));

    FakeOpener opener;
    QObject context;
    OpenPlace::Services services{nullptr, opener, *desktop->catalog, *desktop->windows, &context,
                                 [](int ms, std::function<void()> task) { QTimer::singleShot(ms, task); }};
    WorkThread::Location location;
    location.app = "Sheets";
    location.title = "Budget Q3…";
    std::optional<OpenPlace::Outcome> outcome;
    OpenPlace::open(services, location, QString("vesk-sheets"), [&](OpenPlace::Outcome o) { outcome = o; });
    ASSERT_TRUE(X11Harness::waitFor([&] {
        QCoreApplication::processEvents();
        return outcome.has_value();
    }));
    EXPECT_EQ(outcome->kind, OpenPlace::Outcome::Kind::window);
    EXPECT_TRUE(X11Harness::waitFor([&] { return desktop->session->activeWindow() == budget.id; }));
    EXPECT_NE(desktop->session->activeWindow(), other.id);
}

TEST_F(X11DesktopTest, ReopeningStartsAnAppThatIsNotRunningAndRaisesItsWindow)
{
    // The started program must find this session's display; the desktop file says so.
    writeFile(data.path() + "/applications/vesk-fresh.desktop",
              "[Desktop Entry]\nType=Application\nName=Fresh\nStartupWMClass=Fresh\nExec=env DISPLAY="
                  + x.display().toUtf8() + " " + QByteArray(VESK_X11WINDOW)
                  + " --title \"Fresh plan — draft\" --class fresh,Fresh\n");
    FakeOpener opener;
    QObject context;
    OpenPlace::Services services{nullptr, opener, *desktop->catalog, *desktop->windows, &context,
                                 [](int ms, std::function<void()> task) { QTimer::singleShot(ms, task); }};
    WorkThread::Location location;
    location.app = "Fresh";
    location.title = "Fresh plan";
    std::optional<OpenPlace::Outcome> outcome;
    OpenPlace::open(services, location, QString("vesk-fresh"), [&](OpenPlace::Outcome o) { outcome = o; });
    const bool done = X11Harness::waitFor(
        [&] {
            QCoreApplication::processEvents();
            return outcome.has_value();
        },
        std::chrono::seconds(15));

    // Read what is in front while the started program still runs.
    const bool freshInFront = done && X11Harness::waitFor([&] {
        const auto front = desktop->workspace->frontmostApplication();
        return front && front->bundleID == QString("vesk-fresh");
    });

    // The started program is no child of the harness: end it by the pid its window names.
    std::optional<qint64> pid;
    for (const AppWindow& w : desktop->windows->windows())
        if (w.bundleID == QString("vesk-fresh") && w.pid > 0)
            pid = w.pid;
    if (pid)
        kill(static_cast<pid_t>(*pid), SIGTERM);

    ASSERT_TRUE(done);
    EXPECT_EQ(*outcome, (OpenPlace::Outcome{OpenPlace::Outcome::Kind::window, "Fresh plan"}));
    ASSERT_TRUE(pid);
    EXPECT_TRUE(freshInFront);
}

TEST_F(X11DesktopTest, TheServerGoingAwayLeavesNothingInFront)
{
    const auto w = window({"--title", "Plan", "--class", "notes,Notes"});
    ASSERT_TRUE(activate(w));
    EXPECT_TRUE(desktop->workspace->watchingActivation());
    x.stop();
    // The dead socket stays readable: the watch must let go of it rather than spin.
    EXPECT_TRUE(X11Harness::waitFor([&] {
        QCoreApplication::processEvents();
        return !desktop->workspace->watchingActivation();
    }));
    EXPECT_FALSE(desktop->frontWindow->isTrusted());
    EXPECT_EQ(desktop->workspace->frontmostApplication(), std::nullopt);
    EXPECT_EQ(desktop->frontWindow->focusedWindow(RunningApp{"Notes", QString("Notes"), w.pid, w.id}), WindowTexts{});
    EXPECT_EQ(desktop->idle->idleSeconds(), 0);
    EXPECT_TRUE(desktop->windows->windows().isEmpty());
    EXPECT_FALSE(desktop->windows->raise(w.id));
    EXPECT_FALSE(desktop->session->usable());
}

TEST(X11DesktopWithoutX, SeesNoWindows)
{
    // A Wayland session without X: nothing in front, no permission to see windows.
    FakeEnvironment env;
    env.vars.insert("WAYLAND_DISPLAY", "wayland-0");
    const auto desktop = X11Desktop::create(env);
    EXPECT_FALSE(desktop->session);
    EXPECT_FALSE(desktop->frontWindow->isTrusted());
    EXPECT_EQ(desktop->workspace->frontmostApplication(), std::nullopt);
    EXPECT_EQ(desktop->idle->idleSeconds(), 0);
    EXPECT_TRUE(desktop->windows->windows().isEmpty());
    EXPECT_EQ(desktop->frontWindow->focusedWindow(RunningApp{"A", QString("a"), 1, 5}), WindowTexts{});
}

} // namespace
