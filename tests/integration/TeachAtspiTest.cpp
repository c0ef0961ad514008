// Teaching a name for real: the demo chat window of the accessibility tests is taught
// by moving the pointer and clicking through the teach overlay (X11 without a
// compositor: the card grabs the pointer and the outline is a ring window), and the
// saved reader then reads the heading back. Runs inside run-atspi-session.sh.
#include "model/Runtime.h"
#include "model/SerialQueue.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "platform/fake/FakeEnvironment.h"
#include "platform/linux/AtspiAccessibilityTree.h"
#include "platform/linux/X11Desktop.h"
#include "seeing/NameReading.h"
#include "seeing/NameTeacher.h"
#include "seeing/TeachModel.h"
#include "views/PanelWindow.h"
#include "shell/QtDelays.h"
#include "design/FontSet.h"
#include "design/Theme.h"
#include "views/setup/TeachOverlay.h"
#include "views/setup/TeachRing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <optional>

using namespace vesk;

namespace {

// The demo window, driven over its standard input.
class Demo {
public:
    // Starting does not wait for the demo to come up; the caller does that with waitFor("ready").
    // The program's path comes from VESK_ATSPI_DEMO. Its error output goes straight to the test's
    // own, while its standard output stays with QProcess for waitFor to read.
    Demo()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes Qt expose its widgets to assistive tools even when nothing has announced that one
        // is running.
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(qEnvironmentVariable("VESK_ATSPI_DEMO"), {});
    }
    // The demo is asked to quit first and killed after five seconds without an exit. The second
    // wait collects the killed process, so QProcess is not destroyed while its child still runs.
    ~Demo()
    {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    qint64 pid() const { return m_process.processId(); }
    // Returns the first whole line that starts with the prefix, trimmed, or an empty string when
    // the demo has exited or the bound passes. Lines that do not match are read and dropped, so
    // wait for lines in the order the demo prints them.
    QString waitFor(const QString& prefix, int boundMs = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < boundMs) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            // Asked only after the buffered lines are drained, so what the demo had already
            // printed is still looked at.
            if (m_process.state() == QProcess::NotRunning)
                return {};
            // Short waits let the loop look at its time bound and the demo's state again even when
            // nothing is printed.
            m_process.waitForReadyRead(100);
        }
        return {};
    }
    // Expects the reply line "name x y width height" in screen coordinates: "heading 100 40 300
    // 20" gives (100 + 300 / 2, 40 + 20 / 2) = (250, 50). The name must be a single word, because
    // five parts are required. An empty answer splits into one part and so gives nullopt.
    std::optional<QPointF> centreOf(const QString& what)
    {
        m_process.write("where\n");
        const QStringList parts = waitFor(what + QLatin1Char(' ')).split(QLatin1Char(' '));
        // Reads the rest of this reply, so a later call cannot match a line left over from it.
        waitFor(QStringLiteral("done where"));
        if (parts.size() != 5)
            return std::nullopt;
        return QPointF(parts[1].toDouble() + parts[3].toDouble() / 2, parts[2].toDouble() + parts[4].toDouble() / 2);
    }

private:
    QProcess m_process;
};

// Runs the event loop until `done` holds or the bound passes.
bool eventually(const std::function<bool()>& done, int boundMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < boundMs) {
        if (done())
            return true;
        QTest::qWait(50);
    }
    // A last look, so a condition that came true during the final wait still counts.
    return done();
}

// The pointer of the X server, moved and clicked as a person would.
class Pointer {
public:
    // Opens an X connection of its own, apart from Qt's. It may be null: call ready() before
    // moveTo() or click(), which use it unchecked.
    Pointer()
        : m_display(XOpenDisplay(nullptr))
    {
    }
    ~Pointer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ready() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
    }
    void moveTo(QPointF p)
    {
        // Screen -1 means the one the pointer is on. The last argument is a delay in milliseconds,
        // and CurrentTime is 0, so the move happens at once.
        XTestFakeMotionEvent(m_display, -1, int(p.x()), int(p.y()), CurrentTime);
        // Xlib buffers requests; without the flush the move could sit in this process while the
        // test waits for its effect.
        XFlush(m_display);
    }
    void click(QPointF p)
    {
        moveTo(p);
        // Runs the event loop, so the overlay can handle the move before the button goes down.
        QTest::qWait(100);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

} // namespace

TEST(TeachAtspi, TheDemoIsTaughtThroughTheOverlayAndReadBack)
{
    QTemporaryDir temp;
    FakeClock clock;
    FakeEnvironment env;
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), temp.filePath(QStringLiteral("data")));
    Runtime runtime(clock, env, temp.filePath(QStringLiteral("settings")));
    SerialQueue queue(QStringLiteral("tolm.accessibility"));
    AtspiAccessibilityTree tree(queue);
    tree.setMessagingTimeout(0.5);
    tree.requestAccess();
    // The fake environment holds just the data directory; the desktop needs the real one to find
    // the session's display.
    SystemEnvironment system;
    const auto x11 = X11Desktop::create(system);
    ASSERT_TRUE(x11->session) << "no X server";
    Pointer pointer;
    ASSERT_TRUE(pointer.ready()) << "the X server has no XTEST extension";

    FakeDesktopSettings settings;
    // Handed to the overlay through hasCompositor() below, this selects the pointer grab and the
    // ring window.
    settings.compositor = false;
    Theme theme(settings, nullptr);
    QQmlEngine engine;
    theme.install(engine);
    QtDelays delays;

    Demo demo;
    ASSERT_FALSE(demo.waitFor(QStringLiteral("ready")).isEmpty()) << "the demo window did not start";
    // Polled, because the demo's "ready" line does not prove that its window can already be found
    // on the bus.
    ASSERT_TRUE(eventually([&] { return bool(tree.focusedWindow(tree.application(demo.pid()))); }))
        << "the demo never showed up on the accessibility bus";
    std::optional<QString> bundleID;
    ASSERT_TRUE(eventually([&] {
        for (const AppWindow& w : x11->windows->windows())
            if (w.pid == demo.pid())
                bundleID = w.bundleID;
        return bundleID.has_value();
    })) << "the demo's window is not among the desktop's windows";

    // Does not own the panel: openPanel returns ownership to the teacher and only notes the
    // address here. It stays null if the panel fails to open, and the wait after teach() then
    // fails with whatever was said.
    TeachOverlay* overlay = nullptr;
    NameTeacher teacher({
        .runtime = runtime,
        .workspace = *x11->workspace,
        .windows = *x11->windows,
        .catalog = *x11->catalog,
        .tree = tree,
        .accessibilityQueue = queue,
        .delays = delays,
        .ownPid = QCoreApplication::applicationPid(),
        .overlayPossible = true,
        .openPanel = [&](TeachModel& model) -> std::unique_ptr<TeachPanel> {
            auto panel = std::make_unique<TeachOverlay>(engine, model, settings.hasCompositor());
            if (!panel->open())
                return nullptr;
            overlay = panel.get();
            return panel;
        },
        .scaleFor = {},
    });
    QList<std::pair<QString, NameReader>> saved;
    QStringList said;
    teacher.save = [&](const QString& id, const NameReader& r) { saved.append({id, r}); };
    teacher.say = [&](const QString& text) { said.append(text); };

    teacher.teach(*bundleID, QStringLiteral("Vesk Chat Demo"));
    ASSERT_TRUE(eventually([&] { return teacher.model() && overlay && overlay->window()->isExposed(); }))
        << "no overlay; said: " << said.join(QStringLiteral(" / ")).toStdString();
    TeachModel& model = *teacher.model();
    EXPECT_FALSE(overlay->compositor());
    QTest::qWait(300); // the card's pointer grab

    const auto heading = demo.centreOf(QStringLiteral("heading"));
    ASSERT_TRUE(heading);
    pointer.moveTo(*heading + QPointF(-200, 0)); // over the heading's left part, away from the card
    ASSERT_TRUE(eventually([&] { return model.hasOutline() && model.readable(); }))
        << "hovering the heading outlines nothing readable";
    // The ring is a window of its own and may appear later than the model's outline, so its
    // geometry is read only once it is visible.
    ASSERT_TRUE(eventually([&] { return overlay->ring() && overlay->ring()->isVisible(); }));
    const QRectF ring = overlay->ring()->geometry();
    EXPECT_TRUE(ring.contains(*heading + QPointF(-200, 0)));

    pointer.click(*heading + QPointF(-200, 0));
    ASSERT_TRUE(eventually([&] { return model.stage() == TeachModel::Stage::found; })) << "the click built no reader";
    EXPECT_EQ(model.foundName(), QStringLiteral("Anna Schmidt"));

    // "Use this", clicked on the card.
    QQuickItem* useThis = nullptr;
    // The width is checked because an item not yet laid out has none, and its computed centre
    // would miss the button.
    ASSERT_TRUE(eventually([&] {
        useThis = overlay->window()->rootObject()->findChild<QQuickItem*>(QStringLiteral("teachUseThis"));
        return useThis && useThis->isVisible() && useThis->width() > 0;
    }));
    QTest::qWait(200);
    // XTEST needs screen coordinates, so the centre goes from item to scene to screen. A button of
    // 80 by 30 at (20, 100) in a window at (500, 300) is clicked at (560, 415).
    const QPointF button = overlay->window()->mapToGlobal(
        useThis->mapToScene(QPointF(useThis->width() / 2, useThis->height() / 2)).toPoint());
    pointer.click(button);
    ASSERT_TRUE(eventually([&] { return !saved.isEmpty(); })) << "Use this saved nothing";
    EXPECT_EQ(saved.first().first, *bundleID);
    // Compares the whole list, so an extra message at any point since teach() fails the test too.
    EXPECT_EQ(said, QStringList{QStringLiteral("Vesk remembers the title in Vesk Chat Demo now")});
    EXPECT_FALSE(teacher.model());

    // The saved reader reads the heading, and follows it when it changes.
    EXPECT_EQ(NameReading::read(tree, saved.first().second, demo.pid()), QStringLiteral("Anna Schmidt"));
}

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while the application is constructed, so this must be set
    // before then.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QML_DISABLE_DISTANCEFIELD", "1");
    // Qt's own event loop, as in the program: the tree reads nothing under GLib's.
    std::optional<AtspiAccessibilityTree::MainLoopWithoutGlib> ownLoop(std::in_place);
    // Never destroyed: what the test leaves for the program's end (its engine's windows)
    // still draws as it goes, which needs the application.
    new QApplication(argc, argv);
    // The guard is needed only during construction, when Qt picks its event dispatcher; the
    // optional lets it end here, before the tests run.
    ownLoop.reset();
    ::testing::InitGoogleTest(&argc, argv);
    // Fonts can be registered only once the application object exists.
    Design::registerFonts({QStringLiteral(VESK_FONT_DIR)});
    return RUN_ALL_TESTS();
}
