/*
 * Exercises the teaching overlay from request to result against the fixture's windows,
 * accessibility tree, app catalog and delays. A teach() call raises an open window or starts the
 * app, and then either opens a panel with a model or says one sentence. Tests use wait() to let
 * that delay pass and settle() to let an event take effect before they look at it. Results are
 * read from lists and counters on the fixture, such as said, saved and panelsOpened, which add up
 * within a test and start afresh with a new fixture.
 */
#include "seeing/TeachFixture.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kChat = QStringLiteral("org.example.Chat");
const QString kOpenFirst = QStringLiteral("Open a window in Chat first, then try again");

// The id differs from kChat, so this app coming forward counts as leaving the taught one.
RunningApp other() { return {QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), 555, 21}; }

} // namespace

TEST(NameTeacher, ARunningAppWithoutAWindowGetsTheSentenceAfterHalfASecond)
{
    TeachFixture f;
    // Window 11 is still listed and gets raised, but the tree reports no focused window, so there
    // is nothing to lay the panel over.
    f.tree.setFocusedWindow(f.app, std::nullopt);
    f.teacher->teach(kChat, QStringLiteral("Chat"));
    EXPECT_EQ(f.windows.raised, QList<quint64>{11});
    // 0.49 s and then 0.01 s make exactly half a second, which proves the sentence comes neither
    // early nor late.
    f.wait(0.49);
    EXPECT_TRUE(f.said.isEmpty());
    f.wait(0.01);
    EXPECT_EQ(f.said, QStringList{kOpenFirst});
    EXPECT_EQ(f.panelsOpened, 0);
    EXPECT_FALSE(f.teacher->model());
}

TEST(NameTeacher, AnOpenWindowThatShowsNothingToAccessibilityIsNotAskedForAgain)
{
    // A terminal whose window is open but which has no accessibility tree at all: with
    // its process known, and without (a window that names none).
    const QString xterm = QStringLiteral("xterm");
    const QString sentence = QStringLiteral(
        "Vesk cannot see inside XTerm windows: XTerm shows nothing to accessibility tools");
    for (const qint64 pid : {qint64(5151), qint64(0)}) {
        SCOPED_TRACE(pid);
        TeachFixture f;
        // The fixture's own Chat window stays in the list, so raising only 31 shows that the
        // window is chosen by app id, also when its pid is 0.
        f.windows.list.append({31, pid, xterm, QStringLiteral("XTerm"), QStringLiteral("bash")});
        f.teacher->teach(xterm, QStringLiteral("XTerm"));
        EXPECT_EQ(f.windows.raised, QList<quint64>{31});
        f.wait(NameTeacher::kRaiseDelay);
        // kOpenFirst would be useless advice here, because a window is already open and opening
        // another changes nothing.
        EXPECT_EQ(f.said, QStringList{sentence});
        EXPECT_EQ(f.panelsOpened, 0);
    }
}

TEST(NameTeacher, AWindowMustBeMoreThanFiftyPointsEachWay)
{
    // The limit is strict and holds for width and height separately: 50 by 400 fails on width, 400
    // by 50 on height, and 51 by 51 passes.
    const struct {
        QRectF frame;
        double scale;
        bool opens;
    } cases[] = {
        {QRectF(0, 0, 50, 400), 1.0, false},
        {QRectF(0, 0, 400, 50), 1.0, false},
        {QRectF(0, 0, 51, 51), 1.0, true},
        // 100 device pixels at a ratio of 2 are 50 points.
        {QRectF(0, 0, 100, 400), 2.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.width());
        TeachFixture f;
        f.setFrame(f.window, c.frame);
        // The scale is handed over when the teacher is made, so this has to come before open().
        f.makeTeacher(true, c.scale);
        f.open();
        EXPECT_EQ(f.panelsOpened, c.opens ? 1 : 0);
        EXPECT_EQ(f.said, c.opens ? QStringList{} : QStringList{kOpenFirst});
    }
}

TEST(NameTeacher, TheOverlayCoversTheFocusedWindowAndIsLogged)
{
    TeachFixture f;
    TeachModel* model = f.open();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->pid(), TeachFixture::kPid);
    EXPECT_EQ(model->app(), "Chat");
    EXPECT_EQ(model->window(), QRectF(100, 50, 800, 600));
    EXPECT_EQ(f.tree.manualAllowed, QList<int>{f.app});
    // The log is read from disk next, so pending lines have to be written out first.
    f.t.flush();
    const QByteArray log = readFile(f.t.rt().dataPath(QStringLiteral("debug.log")));
    EXPECT_TRUE(log.contains("teach name: org.example.Chat window=(100.0, 50.0, 800.0, 600.0)\n")) << log.constData();
}

TEST(NameTeacher, RectanglesAreWrittenWithAFractionPart)
{
    // Whole numbers gain ".0", and small ones are written out: 1e-3 becomes 0.001, not an
    // exponent.
    EXPECT_EQ(NameTeacher::rectText(QRectF(0, 0, 800, 600)), "(0.0, 0.0, 800.0, 600.0)");
    EXPECT_EQ(NameTeacher::rectText(QRectF(-12.5, 3.25, 1e-3, 1920)), "(-12.5, 3.25, 0.001, 1920.0)");
}

TEST(NameTeacher, OnlyAnotherAppComingForwardClosesTheOverlay)
{
    TeachFixture f;
    ASSERT_TRUE(f.open());
    // The taught app again (by its process or its id), and this program taking the keyboard.
    f.workspace.activate({QStringLiteral("Chat"), kChat, TeachFixture::kPid, 11});
    // A different process with the same app id, so the id alone has to be enough to keep the
    // overlay.
    f.workspace.activate({QStringLiteral("Chat helper"), kChat, 9999, 12});
    // Neither the name nor the id is Chat's here; kOwnPid is what keeps the overlay open.
    f.workspace.activate({QStringLiteral("Vesk"), QStringLiteral("com.quendelworks.halvorn"), TeachFixture::kOwnPid, 0});
    f.settle();
    EXPECT_TRUE(f.teacher->model());
    EXPECT_EQ(f.panelsClosed, 0);

    // A name is picked first, so the empty saved list below means a result was dropped, not that
    // there was none.
    f.teacher->model()->pick({310, 15});
    f.settle();
    f.workspace.activate(other());
    f.settle();
    EXPECT_FALSE(f.teacher->model());
    EXPECT_EQ(f.panelsClosed, 1);
    EXPECT_TRUE(f.saved.isEmpty());
    EXPECT_TRUE(f.said.isEmpty());
}

TEST(NameTeacher, EscapeWhenFoundSavesNothing)
{
    TeachFixture f;
    TeachModel* model = f.open();
    ASSERT_TRUE(model);
    model->pick({310, 15});
    f.settle();
    // Without a name found, an empty saved list after Escape would prove nothing.
    ASSERT_EQ(model->stage(), TeachModel::Stage::found);
    f.teacher->panel()->onEscape();
    f.settle();
    EXPECT_FALSE(f.teacher->model());
    EXPECT_EQ(f.panelsClosed, 1);
    EXPECT_TRUE(f.saved.isEmpty());
    EXPECT_TRUE(f.said.isEmpty());
}

TEST(NameTeacher, UseThisSavesUnderTheAskedIdAndSaysSo)
{
    TeachFixture g;
    TeachModel* model = g.open();
    ASSERT_TRUE(model);
    model->pick({310, 15});
    g.settle();
    // The teacher lets go of its model once this has settled, so the later checks ask the teacher
    // and leave the local pointer alone.
    model->useThis();
    g.settle();
    ASSERT_EQ(g.saved.size(), 1);
    EXPECT_EQ(g.saved[0].first, kChat);
    EXPECT_EQ(g.saved[0].second.example, "Anna Schmidt");
    EXPECT_EQ(g.said, QStringList{"Vesk remembers the title in Chat now"});
    EXPECT_FALSE(g.teacher->model());
    // The activation watch has gone with the overlay.
    g.workspace.activate(other());
    g.settle();
    // Still one: saving closed the panel, and the later activation must not close it a second
    // time.
    EXPECT_EQ(g.panelsClosed, 1);
}

TEST(NameTeacher, TwoQuickRequestsOpenOneOverlay)
{
    TeachFixture f;
    f.teacher->teach(kChat, QStringLiteral("Chat"));
    f.wait(0.2);
    f.teacher->teach(kChat, QStringLiteral("Chat"));
    // The requests would fall due at 0.5 s and 0.7 s. By 1.2 s both would have opened a panel if
    // neither had been dropped.
    f.wait(1.0);
    EXPECT_EQ(f.panelsOpened, 1);
    EXPECT_EQ(f.panelsClosed, 0);
    EXPECT_EQ(f.models.size(), 1);

    // A request while an overlay is open replaces it.
    f.teacher->teach(kChat, QStringLiteral("Chat"));
    f.wait(0.5);
    EXPECT_EQ(f.panelsOpened, 2);
    EXPECT_EQ(f.panelsClosed, 1);
    EXPECT_TRUE(f.teacher->model());
}

TEST(NameTeacher, AnAppThatIsNotRunningIsStartedAndWaitedFor)
{
    const struct {
        const char* what;
        bool installed;
        std::optional<double> windowAfter; // when its first window shows
        bool opens;
        QStringList said;
    } cases[] = {
        {"not installed", false, 1.0, false, {}},
        {"window after a second", true, 1.0, true, {}},
        {"no window in time", true, std::nullopt, false, {kOpenFirst}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TeachFixture f;
        // With no window listed the app counts as not running, which sends teach() to the catalog.
        f.windows.list.clear();
        if (c.installed)
            f.catalog.installed.append({kChat, QStringLiteral("Chat"), QStringLiteral("/usr/share/applications/chat.desktop")});
        f.catalog.nextPid = TeachFixture::kPid;
        const qint64 start = f.t.clock.monotonicMs();
        const auto after = c.windowAfter;
        // Runs when the windows are listed, so the window turns up only if the teacher keeps
        // looking. An after of 1.0 means 1000 ms on the fixture's clock.
        f.windows.onList = [&f, start, after] {
            if (after && f.windows.list.isEmpty() && f.t.clock.monotonicMs() - start >= qint64(*after * 1000))
                f.windows.list.append(TeachFixture::chatWindow());
        };
        f.teacher->teach(kChat, QStringLiteral("Chat"));
        // Nothing may be said at 4.9 s, and the sentence is due by 5.9 s, so the time limit lies
        // between the two.
        f.wait(4.9);
        EXPECT_TRUE(f.said.isEmpty());
        f.wait(1.0);
        EXPECT_EQ(f.catalog.launches.size(), c.installed ? 1 : 0);
        EXPECT_EQ(f.panelsOpened, c.opens ? 1 : 0);
        EXPECT_EQ(f.said, c.said);
    }
}

TEST(NameTeacher, ALaunchThatFailsGetsTheSentence)
{
    TeachFixture f;
    f.windows.list.clear();
    f.catalog.installed.append({kChat, QStringLiteral("Chat"), QString()});
    // No pid makes the launch fail. The sentence then needs only settle(), not the full wait for a
    // window.
    f.catalog.nextPid = std::nullopt;
    f.teacher->teach(kChat, QStringLiteral("Chat"));
    f.settle();
    EXPECT_EQ(f.said, QStringList{kOpenFirst});
}

TEST(NameTeacher, UnderWaylandTeachingIsNotOffered)
{
    TeachFixture f;
    f.teacher.reset();
    f.makeTeacher(false);
    EXPECT_FALSE(f.teacher->offered());
    f.teacher->teach(kChat, QStringLiteral("Chat"));
    f.wait(1.0);
    EXPECT_EQ(f.said, QStringList{NameTeacher::notOffered()});
    // The refusal comes before any window is touched, so the user's windows keep their order.
    EXPECT_TRUE(f.windows.raised.isEmpty());
    EXPECT_EQ(f.panelsOpened, 0);
}

TEST(NameTeacher, ATeacherThatIsGoneLeavesItsDelayedStepsAlone)
{
    TeachFixture f;
    f.teacher->teach(kChat, QStringLiteral("Chat"));
    f.teacher.reset();
    // The count is zero right after the reset, so the teacher withdraws its steps as it is
    // destroyed. The wait that follows would show a step that had survived.
    EXPECT_EQ(f.delays.pendingCount(), 0u);
    f.wait(1.0);
    EXPECT_EQ(f.panelsOpened, 0);
}
