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

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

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
        // The window manager gives a new window the focus once it has framed it; on a busy
        // machine that comes after the frame, and would undo a switch the test makes next.
        EXPECT_TRUE(X11Harness::waitFor([&] {
            QCoreApplication::processEvents();
            return desktop->session->activeWindow() == w->id;
        })) << "the window manager never gave the new window the focus";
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
    // Nobody listens for the notice yet: the watch's events wait for the next read.
    EXPECT_FALSE(desktop->workspace->noticesPromptly());
    QList<RunningApp> activated;
    const auto listening = QObject::connect(desktop->workspace.get(), &Workspace::applicationActivated,
                                            [&](const RunningApp& app) { activated.append(app); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(desktop->workspace->noticesPromptly());

    ASSERT_TRUE(activate(sheets));
    auto front = desktop->workspace->frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(*front, (RunningApp{"Tabellen", QString("vesk-sheets"), sheets.pid, sheets.id}));
    EXPECT_EQ(desktop->workspace->lastFront(), front);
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
    // Without a listener again, the next read still finds the switch.
    QObject::disconnect(listening);
    QCoreApplication::processEvents();
    EXPECT_FALSE(desktop->workspace->noticesPromptly());
    ASSERT_TRUE(activate(sheets));
    EXPECT_EQ(desktop->workspace->frontmostApplication()->pid, sheets.pid);
    EXPECT_EQ(desktop->workspace->lastFront()->pid, sheets.pid);
    ASSERT_TRUE(activate(notes));

    // Its window closes: the read of that app finds nothing, nothing crashes.
    x.terminate(notes.pid);
    ASSERT_TRUE(X11Harness::waitFor([&] { return !desktop->session->windowInfo(notes.id).exists; }));
    EXPECT_EQ(desktop->frontWindow->focusedWindow(*front).title, std::nullopt);
    EXPECT_EQ(desktop->workspace->applicationOf(notes.id), std::nullopt);
}

TEST_F(X11DesktopTest, TheFrontIsReadAgainWhenItsNameOrClassChanges)
{
    // The front window's properties are remembered between reads while nothing was
    // announced: a change of any of them must still reach the next read.
    const auto notes = window({"--title", "Plan", "--class", "notes,Notes"});
    ASSERT_TRUE(activate(notes));
    auto front = desktop->workspace->frontmostApplication();
    ASSERT_TRUE(front);
    ASSERT_EQ(desktop->frontWindow->focusedWindow(*front).title, "Plan");
    EXPECT_EQ(desktop->workspace->frontmostApplication(), front); // from memory
    EXPECT_EQ(desktop->frontWindow->knownWindow(*front), (WindowTexts{QStringLiteral("Plan"), std::nullopt}));

    const QByteArray display = x.display().toLocal8Bit();
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    auto atom = [&](const char* name) {
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    const xcb_atom_t netName = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");

    const QByteArray title = "Plan v2 — Notes";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, notes.id, netName, utf8, 8, title.size(), title.constData());
    xcb_flush(c);
    // What was known of the window is forgotten once the change is announced.
    EXPECT_TRUE(X11Harness::waitFor([&] { return !desktop->frontWindow->knownWindow(*front); }));
    EXPECT_TRUE(X11Harness::waitFor([&] {
        const auto now = desktop->workspace->frontmostApplication();
        return now && desktop->frontWindow->focusedWindow(*now).title == QString::fromUtf8(title);
    }));

    const QByteArray wmClass("sheets\0Sheets\0", 14);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, notes.id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(),
                        wmClass.constData());
    xcb_flush(c);
    EXPECT_TRUE(X11Harness::waitFor([&] {
        const auto now = desktop->workspace->frontmostApplication();
        return now && now->bundleID == QLatin1String("vesk-sheets");
    }));
    xcb_disconnect(c);
}

TEST_F(X11DesktopTest, AWindowBackInFrontIsKnownUntilItChangesBehindTheOthers)
{
    // Users switch back and forth among a few windows: one that comes back unchanged is
    // known without a read, one that changed while behind is read again.
    const auto sheets = window({"--title", "Budget", "--class", "sheets,Sheets"});
    const auto notes = window({"--title", "Plan", "--class", "notes,Notes"});
    const auto front = [&] {
        const auto app = desktop->workspace->frontmostApplication();
        return app ? std::pair(app->pid, desktop->frontWindow->focusedWindow(*app).title)
                   : std::pair(qint64(0), std::optional<QString>());
    };
    ASSERT_TRUE(activate(sheets));
    EXPECT_EQ(front(), std::pair(qint64(sheets.pid), std::optional<QString>("Budget")));
    ASSERT_TRUE(activate(notes));
    EXPECT_EQ(front(), std::pair(qint64(notes.pid), std::optional<QString>("Plan")));
    const std::uint64_t reads = desktop->workspace->frontReads();

    ASSERT_TRUE(activate(sheets));
    EXPECT_EQ(front(), std::pair(qint64(sheets.pid), std::optional<QString>("Budget")));
    ASSERT_TRUE(activate(notes));
    EXPECT_EQ(front(), std::pair(qint64(notes.pid), std::optional<QString>("Plan")));
    EXPECT_EQ(desktop->workspace->frontReads(), reads);

    // The sheet is renamed and takes another class while the notes are in front.
    const QByteArray display = x.display().toLocal8Bit();
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_NET_WM_NAME"), nullptr);
    const xcb_atom_t netName = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "UTF8_STRING"), nullptr);
    const xcb_atom_t utf8 = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    const QByteArray title = "Budget v2";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, sheets.id, netName, utf8, 8, title.size(), title.constData());
    // A round trip: the server has made the change (and sent its event) before the
    // switch below is asked for on another connection.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    EXPECT_EQ(front(), std::pair(qint64(notes.pid), std::optional<QString>("Plan")));

    ASSERT_TRUE(activate(sheets));
    EXPECT_EQ(front(), std::pair(qint64(sheets.pid), std::optional<QString>("Budget v2")));
    EXPECT_EQ(desktop->workspace->frontReads(), reads + 1);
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
    // Listened to, the watch reads its socket as soon as it is readable.
    QObject::connect(desktop->workspace.get(), &Workspace::applicationActivated, [](const RunningApp&) {});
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

// The manager check is kept between ticks and read again only when the server tells of
// a change: a check property taken away, pointing elsewhere, or put back is seen.
TEST_F(X11DesktopTest, TheManagerCheckFollowsChangesOfTheRootsCheckProperty)
{
    const QByteArray display = x.display().toLocal8Bit();
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.constData(), &screenNumber);
    ASSERT_FALSE(xcb_connection_has_error(c));
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    auto* atomReply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    ASSERT_TRUE(atomReply);
    const xcb_atom_t atom = atomReply->atom;
    std::free(atomReply);
    auto* prop = xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    ASSERT_TRUE(prop && xcb_get_property_value_length(prop) == 4);
    const xcb_window_t check = *static_cast<const xcb_window_t*>(xcb_get_property_value(prop));
    std::free(prop);

    // A window that does not point back, as a manager that quit leaves its stale id.
    const xcb_window_t stranger = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, stranger, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);

    auto trustedBecomes = [&](bool wanted) {
        return X11Harness::waitFor([&] {
            QCoreApplication::processEvents();
            return desktop->frontWindow->isTrusted() == wanted;
        });
    };
    ASSERT_TRUE(desktop->frontWindow->isTrusted());
    ASSERT_TRUE(desktop->frontWindow->isTrusted()); // answered from memory

    struct Step {
        const char* what;
        std::optional<xcb_window_t> points; // the root's property afterwards; nothing: removed
        bool trusted;
    };
    const Step steps[] = {
        {"removed", std::nullopt, false},
        {"put back", check, true},
        {"pointing at a window that does not point back", stranger, false},
        {"put back again", check, true},
    };
    for (const Step& step : steps) {
        if (step.points)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_WINDOW, 32, 1, &*step.points);
        else
            xcb_delete_property(c, root, atom);
        xcb_flush(c);
        EXPECT_TRUE(trustedBecomes(step.trusted)) << step.what;
    }
    xcb_disconnect(c);
}

} // namespace
