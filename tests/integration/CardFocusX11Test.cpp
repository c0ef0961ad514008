// Cards and the keyboard on a real X server with a window manager (a private Xvfb and
// openbox): a card closes on a loss of the keyboard only when the user moved on with a
// press elsewhere; when the keyboard moves without a press of the user's (the window
// manager handing it on as a window goes, late), the card stays and takes it back. The
// user's presses are made with XTEST, as a real keyboard and pointer make them; the
// other client's window and its focus requests come from a connection of the test's own.
#include "X11Harness.h"

#include "design/Theme.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "platform/linux/XiUserPresses.h"
#include "shell/CardPanel.h"
#include "shell/CommandBarPanel.h"
#include "../shell/FakeScreens.h"
#include "support/TestRuntime.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

using namespace vesk;
using namespace vesk::test;

namespace {

X11Harness* harness = nullptr; // started before the application connects
QString startError;
QStringList warnings; // what our program printed as a warning while a case ran
QtMessageHandler previousHandler = nullptr;

void catchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The display plugin's own messages say what the test display lacks.
    const bool platform = context.category && QByteArray(context.category).startsWith("qt.qpa");
    if (type != QtDebugMsg && type != QtInfoMsg && !platform)
        warnings << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

constexpr int kWaitMs = 20000; // a loaded machine takes its time; a pass takes far less

// Another program's window on the display, with a connection of its own: it asks for the
// keyboard as a window manager hands it on, and stands where the user clicks elsewhere.
class OtherClient {
public:
    OtherClient()
    {
        m_display = XOpenDisplay(harness->display().toLocal8Bit().constData());
        if (!m_display)
            return;
        const int screen = DefaultScreen(m_display);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 40, 500, 300, 200, 0,
            BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XStoreName(m_display, m_window, "Other program");
        XClassHint hint{const_cast<char*>("other"), const_cast<char*>("Other")};
        XSetClassHint(m_display, m_window, &hint);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    ~OtherClient()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool ready() { return m_display && harness->waitManaged(std::uint32_t(m_window)); }

    // The keyboard moves to this window by a request of a program, not by a press of the
    // user's: what a window manager does by itself when one of its windows goes.
    void takeKeyboard()
    {
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    bool hasKeyboard() { return focus() == m_window; }
    // The window that has the keyboard, as the server tells it.
    Window focus()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        return focus;
    }
    // The user clicks into this window with the pointer.
    void click()
    {
        XWindowAttributes a;
        XGetWindowAttributes(m_display, m_window, &a);
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), a.width / 2, a.height / 2, &x, &y, &child);
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }
    // The user presses a key, wherever the keyboard is.
    void press(KeySym key)
    {
        const KeyCode code = XKeysymToKeycode(m_display, key);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
};

struct CardFocus : ::testing::Test {
    TestRuntime t;
    FakeDesktopSettings settings;
    FakeAppCatalog apps;
    FakeScreens screens;
    QQmlEngine engine;
    Theme theme{settings, &apps};
    XiUserPresses presses;
    std::unique_ptr<OtherClient> other;

    void SetUp() override
    {
        if (!harness)
            GTEST_SKIP() << "no X server: " << startError.toStdString();
        theme.install(engine);
        warnings.clear();
        other = std::make_unique<OtherClient>();
        ASSERT_TRUE(other->ready()) << "the other program's window was not managed";
        ASSERT_TRUE(presses.hears()) << "the server does not tell the presses";
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    }

    static CardPanel::Showing card(const QString& title, bool closesOnBlur = true)
    {
        CardPanel::Showing s;
        s.view = QUrl(QStringLiteral("qrc:/vesk/design/qml/ToastView.qml"));
        s.properties = {{QStringLiteral("title"), title}};
        s.tag = QStringLiteral("resume");
        s.anchor = {CardPanel::Anchor::Kind::topCenter, {}};
        s.width = 400;
        s.takesFocus = true;
        s.closesOnBlur = closesOnBlur;
        return s;
    }
    // The card's window has the keyboard, as the program and the server both tell it.
    bool hasKeyboard(CardPanel& panel)
    {
        return panel.isShowing() && panel.panel()->isActive() && other->focus() == Window(panel.panel()->winId());
    }
    QStringList debugLines()
    {
        t.flush();
        return QString::fromUtf8(readFile(t.path(QStringLiteral("data/debug.log")))).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(CardFocus, AKeyboardMovedWithoutAPressOfTheUsersLeavesTheCardAndComesBack)
{
    CardPanel panel(t.rt(), engine, screens, false, &settings, nullptr, &presses);
    panel.showCard(card(QStringLiteral("First")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(panel); }, kWaitMs));

    other->takeKeyboard();
    // The card hears the loss, stays, and asks for the keyboard again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other->hasKeyboard() && hasKeyboard(panel); }, kWaitMs))
        << "showing " << panel.isShowing() << ", the other window has the keyboard " << other->hasKeyboard();
    EXPECT_FALSE(panel.blurClosedAt.isValid());
    EXPECT_TRUE(debugLines().join(u'\n').contains(QStringLiteral("card resume kept: the keyboard went without a press")));

    // A key the user types into the card, then another loss without a press: still the card's.
    other->press(XK_a);
    other->takeKeyboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other->hasKeyboard() && hasKeyboard(panel); }, kWaitMs));

    // The user clicks into the other window: the card closes, and says when.
    other->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isShowing(); }, kWaitMs));
    EXPECT_TRUE(panel.blurClosedAt.isValid());
    EXPECT_TRUE(other->hasKeyboard());
}

TEST_F(CardFocus, AKeyPressedElsewhereClosesTheCard)
{
    CardPanel panel(t.rt(), engine, screens, false, &settings, nullptr, &presses);
    panel.showCard(card(QStringLiteral("First")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(panel); }, kWaitMs));
    // A window manager's key (Alt+Tab, say) is a press that never reaches the card; here
    // the keyboard moves first and the key goes where it now is.
    other->takeKeyboard();
    other->press(XK_b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isShowing(); }, kWaitMs));
    EXPECT_TRUE(panel.blurClosedAt.isValid());
}

// The race of a card closed with Escape and asked for again at once: the window system
// tells the first card's loss, or the window manager hands the keyboard on for the window
// that went, after the new card already has the keyboard. The new card stays.
TEST_F(CardFocus, ALateLossAfterTheNextCardHasTheKeyboardLeavesItShown)
{
    CardPanel panel(t.rt(), engine, screens, false, &settings, nullptr, &presses);
    panel.showCard(card(QStringLiteral("First")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(panel); }, kWaitMs));
    panel.onClose = [] {};
    other->press(XK_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isShowing(); }, kWaitMs));
    EXPECT_FALSE(panel.blurClosedAt.isValid()) << "Escape is no loss of the keyboard";

    panel.showCard(card(QStringLiteral("Second")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(panel); }, kWaitMs));
    other->takeKeyboard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other->hasKeyboard() && hasKeyboard(panel); }, kWaitMs));
    EXPECT_TRUE(panel.isShowing());
    EXPECT_FALSE(panel.blurClosedAt.isValid());
}

TEST_F(CardFocus, ACardClosedWithTheKeyboardIsNoLongerActiveRightAfter)
{
    CardPanel panel(t.rt(), engine, screens, false, &settings, nullptr, &presses);
    panel.showCard(card(QStringLiteral("First")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(panel); }, kWaitMs));
    panel.closeCard();
    // Otherwise the next card shown in the window at once would start as if it had the
    // keyboard, and never hear that it got it for real.
    EXPECT_FALSE(panel.panel()->isActive());
    panel.showCard(card(QStringLiteral("Second")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(panel); }, kWaitMs));
    panel.closeCard();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The server must run before the application connects to it.
    X11Harness x;
    if (x.startForApplication(::testing::GTEST_FLAG(list_tests), &startError))
        harness = &x;
    qputenv("QML_DISABLE_DISTANCEFIELD", "1");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    setenv("TZ", "Europe/Berlin", 1);
    // Qt's own event loop, as in the program.
    setenv("QT_NO_GLIB", "1", 1);
    QApplication app(argc, argv);
    unsetenv("QT_NO_GLIB");
    previousHandler = qInstallMessageHandler(catchWarnings);
    return RUN_ALL_TESTS();
}
