#include "ShellRig.h"

#include "model/ThreadStore.h"
#include "seeing/SeeingLayer.h"
#include "support/FindItem.h"
#include "shell/HomeTab.h"
#include "views/home/sees/SeesTabView.h"
#include "shell/HomeWindow.h"
#include "shell/CommandBarPanel.h"
#include "shell/ViewMemory.h"
#include "shell/Updates.h"
#include "sorting/Brain.h"
#include "views/home/HomeActions.h"
#include "views/home/HomeView.h"
#include "views/setup/SetupView.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct Windows : ::testing::Test, test::ShellRig {
    Windows() { screens.list = {{QRectF(0, 0, 1680, 1050), QRectF(0, 0, 1680, 1050)}}; }
    QQuickWindow* homeWindow() { return delegate->home().window(); }
    QString shownTab() { return delegate->home().root() ? delegate->home().root()->property("tab").toString() : QString(); }
};

} // namespace

TEST(HomeTabs, OnlyTheExactNamesMakeATab)
{
    EXPECT_EQ(homeTabFromText(QStringLiteral("settings")), HomeTab::settings);
    for (const char* text : {"Settings", "", " home", "home ", "tab"})
        EXPECT_EQ(homeTabFromText(QString::fromLatin1(text)), std::nullopt) << text;
    for (HomeTab tab : {HomeTab::home, HomeTab::reflect, HomeTab::sees, HomeTab::privacy, HomeTab::settings})
        EXPECT_EQ(homeTabFromText(homeTabName(tab)), tab);
}

TEST(HomeFrames, TheFirstFrameIsEightyPercentOfTheScreenAtMostAndCentred)
{
    struct Case {
        std::optional<QRectF> visible;
        QRect frame;
    };
    const Case cases[] = {
        {QRectF(0, 0, 1680, 1050), QRect(210, 130, 1260, 790)},
        {QRectF(0, 0, 1280, 800), QRect(128, 80, 1024, 640)},
        // A second screen to the right, below a panel of 32 points.
        {QRectF(1920, 32, 1280, 768), QRect(1920 + 128, 32 + 77, 1024, 614)},
        {std::nullopt, QRect(144, 90, 1152, 720)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeWindow::defaultFrame(c.visible), c.frame) << c.frame.x();
}

TEST(SetupFrames, TheSetupWindowFollowsItsViewAndStaysOnScreen)
{
    EXPECT_EQ(HomeWindow::setupSize(QSizeF(600, 700)), QSize(600, 700));
    EXPECT_EQ(HomeWindow::setupSize(QSizeF(400, 300)), QSize(560, 460));
    EXPECT_EQ(HomeWindow::setupSize(QSizeF(600.2, 300)), QSize(601, 460));

    const QRectF visible(0, 30, 1440, 870); // 30 to 900
    struct Case {
        QRect frame;
        QRect kept;
    };
    const Case cases[] = {
        {QRect(100, 200, 600, 500), QRect(100, 200, 600, 500)}, // inside: left alone
        {QRect(100, 10, 600, 500), QRect(100, 30, 600, 500)},   // above the top: moved down
        {QRect(100, 600, 600, 500), QRect(100, 400, 600, 500)}, // below the bottom: sits on it
        {QRect(100, 0, 600, 1000), QRect(100, 30, 600, 1000)},  // taller: top on top
        {QRect(-300, 200, 600, 500), QRect(-300, 200, 600, 500)}, // only the height counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeWindow::keptOnScreen(c.frame, visible), c.kept) << c.frame.y();
}

TEST_F(Windows, HomeOpensOnceInTheMiddleAndThenKeepsTheUsersFrame)
{
    start();
    delegate->showHome(HomeTab::home, false);
    ASSERT_NE(homeWindow(), nullptr);
    EXPECT_TRUE(homeWindow()->isVisible());
    EXPECT_EQ(homeWindow()->geometry(), QRect(210, 130, 1260, 790));
    EXPECT_EQ(homeWindow()->minimumSize(), QSize(560, 460));
    EXPECT_EQ(homeWindow()->maximumSize(), QSize(4000, 4000));
    EXPECT_EQ(homeWindow()->title(), QStringLiteral("Vesk"));
    EXPECT_EQ(shownTab(), QStringLiteral("home"));
    QQuickItem* first = delegate->home().root();
    EXPECT_EQ(first->size(), QSizeF(1260, 790)); // the view fills the window

    // The user moves and resizes it, then asks for the settings.
    const QRect moved(40, 50, 900, 700);
    homeWindow()->setGeometry(moved);
    delegate->showHome(HomeTab::settings, false);
    EXPECT_EQ(homeWindow()->geometry(), moved);
    EXPECT_EQ(shownTab(), QStringLiteral("settings"));
    EXPECT_NE(delegate->home().root(), first); // a new view in the same window
    EXPECT_EQ(delegate->home().root()->size(), QSizeF(900, 700));

    // Closing hides the window and drops its view; the next showing brings both back.
    QWindow* same = homeWindow();
    homeWindow()->close();
    EXPECT_FALSE(same->isVisible());
    EXPECT_EQ(delegate->home().root(), nullptr);
    delegate->handleCommand({QStringLiteral("tolm://home")});
    EXPECT_EQ(homeWindow(), same);
    EXPECT_TRUE(same->isVisible());
    EXPECT_EQ(same->geometry(), moved);
}

// A Home view replaced by a newer one (a second "home" command while it shows) goes with
// its model still there: none of its bindings reads a model that is gone.
TEST_F(Windows, AReplacedHomeViewNeverSeesItsModelGo)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains(QStringLiteral("qrc:/vesk/")))
            warnings << text;
    });
    start();
    for (HomeTab tab : {HomeTab::home, HomeTab::settings, HomeTab::privacy, HomeTab::home}) {
        delegate->showHome(tab, false);
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    homeWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInstallMessageHandler(before);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(Windows, ClosedViewsGiveTheirWindowsBackAndComeBackWhereTheUserLeftThem)
{
    start();
    delegate->showHome(HomeTab::home, false);
    const QRect moved(40, 50, 900, 700);
    homeWindow()->setGeometry(moved);
    delegate->showResume();
    ASSERT_TRUE(delegate->resume().isShowing());

    // A card closed while Home still shows: nothing goes.
    delegate->resume().closeCard();
    delays.advance(ViewMemory::kSettleSeconds + 0.1);
    EXPECT_NE(delegate->resume().panel(), nullptr);
    EXPECT_NE(homeWindow(), nullptr);

    // Home closed as well: shortly after its window is gone, the card's a minute later;
    // their holders stay.
    homeWindow()->close();
    delays.advance(ViewMemory::kSettleSeconds - 0.1);
    EXPECT_NE(homeWindow(), nullptr); // not yet
    delays.advance(0.2);
    EXPECT_EQ(homeWindow(), nullptr);
    EXPECT_NE(delegate->resume().panel(), nullptr);
    EXPECT_EQ(viewCode.releases, 0) << "the views' code stays while a card window may come back";
    delays.advance(ViewMemory::kRestSeconds - ViewMemory::kSettleSeconds);
    EXPECT_EQ(delegate->resume().panel(), nullptr);
    // With every window gone, so is the code the views ran, once.
    EXPECT_EQ(viewCode.releases, 1);
    EXPECT_EQ(viewCode.bringBacks, 0);

    // Shown again, each gets a new window; Home where the user left it. The code comes
    // back before the first view is built, and only then.
    delegate->handleCommand({QStringLiteral("tolm://home")});
    EXPECT_EQ(viewCode.bringBacks, 1);
    ASSERT_NE(homeWindow(), nullptr);
    EXPECT_TRUE(homeWindow()->isVisible());
    EXPECT_EQ(homeWindow()->geometry(), moved);
    EXPECT_EQ(shownTab(), QStringLiteral("home"));
    delegate->showResume();
    ASSERT_TRUE(delegate->resume().isShowing());
    EXPECT_EQ(delegate->resume().panel()->geometry().width(), 560);
    EXPECT_EQ(viewCode.bringBacks, 1);

    // Reopened in the meantime, a window stays; a view shown holds every window.
    delegate->resume().closeCard();
    homeWindow()->close();
    delays.advance(0.5);
    delegate->handleCommand({QStringLiteral("tolm://home")});
    QWindow* kept = homeWindow();
    delays.advance(ViewMemory::kRestSeconds + 0.1);
    EXPECT_EQ(homeWindow(), kept);
    EXPECT_NE(delegate->resume().panel(), nullptr);
    EXPECT_EQ(viewCode.releases, 1);

    // Closed for good: handed back again a minute later, and not a second time when
    // nothing more was shown.
    homeWindow()->close();
    delays.advance(ViewMemory::kRestSeconds + 0.1);
    EXPECT_EQ(viewCode.releases, 2);
    delays.advance(ViewMemory::kRestSeconds + 0.1);
    EXPECT_EQ(viewCode.releases, 2);
}

TEST_F(Windows, TheToolkitHearsEveryDesktopChangeOnlyWhileAViewMayShow)
{
    // Started at login with no view: quiet once the start has settled.
    start();
    EXPECT_FALSE(toolkitEvents.quietNow);
    delays.advance(ViewMemory::kSettleSeconds + 0.1);
    EXPECT_TRUE(toolkitEvents.quietNow);
    EXPECT_EQ(toolkitEvents.listens, 0);

    // A card: the toolkit hears everything again before the card is built, and for as
    // long as it shows.
    delegate->showResume();
    ASSERT_TRUE(delegate->resume().isShowing());
    EXPECT_FALSE(toolkitEvents.quietNow);
    EXPECT_EQ(toolkitEvents.listens, 1);
    delays.advance(ViewMemory::kRestSeconds + 0.1);
    EXPECT_FALSE(toolkitEvents.quietNow) << "a card that shows keeps it listening";

    // Closed: quiet again when the memory of the views is given back.
    delegate->resume().closeCard();
    delays.advance(ViewMemory::kSettleSeconds - 0.1);
    EXPECT_FALSE(toolkitEvents.quietNow);
    delays.advance(0.2);
    EXPECT_TRUE(toolkitEvents.quietNow);
    EXPECT_EQ(toolkitEvents.quiets, 2);
}

TEST_F(Windows, ASavedFrameComesBackUnlessItMeetsNoScreen)
{
    start();
    delegate->showHome(HomeTab::home, false);
    homeWindow()->setGeometry(QRect(300, 200, 1000, 640));
    QCoreApplication::processEvents(); // the window system reports the new frame
    delegate.reset();

    // The next run opens where the user left it.
    start();
    delegate->showHome(HomeTab::home, false);
    EXPECT_EQ(homeWindow()->geometry(), QRect(300, 200, 1000, 640));
    delegate.reset();

    // The screen it was on is gone: the window opens in the middle of the one there is.
    screens.list = {{QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 800)}};
    t.rt().sharedDefaults().setValue(QStringLiteral("windowFrames/TolmHome"), QRect(2000, 100, 1000, 640));
    start();
    delegate->showHome(HomeTab::home, false);
    EXPECT_EQ(homeWindow()->geometry(), QRect(128, 80, 1024, 640));
}

TEST_F(Windows, HomeBeforeSetupShowsSetupAndHomeClosesTheResumeCard)
{
    start(false);
    delegate->showHome(HomeTab::settings, false);
    EXPECT_EQ(delegate->home().window(), nullptr);
    ASSERT_NE(delegate->setupWindow().window(), nullptr);
    QQuickWindow* setup = delegate->setupWindow().window();
    EXPECT_TRUE(setup->isVisible());
    // The setup window takes its view's size, at least 560 by 460, in the middle.
    const QSize size = HomeWindow::setupSize(
        QSizeF(delegate->setupWindow().root()->implicitWidth(), delegate->setupWindow().root()->implicitHeight()));
    EXPECT_EQ(setup->size(), size);
    EXPECT_EQ(setup->geometry().center(), QRect(0, 0, 1680, 1050).center());
    // The setup view starts on the welcome page of a model that goes with the view.
    auto* model = delegate->setupWindow().root()->property("model").value<QObject*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->property("page").toString(), QStringLiteral("welcome"));
    EXPECT_EQ(model->parent(), delegate->setupWindow().root());

    // Once set up, Home closes an open resume card.
    delegate.reset();
    start();
    delegate->showResume();
    ASSERT_TRUE(delegate->resume().isShowing());
    delegate->showHome(HomeTab::home, false);
    EXPECT_FALSE(delegate->resume().isShowing());
}

TEST_F(Windows, ReopeningTheProgramShowsSetupOrHome)
{
    start(false);
    delegate->receiveLaunch(LaunchRequest::fromLines({"reopen"}));
    EXPECT_TRUE(lines().contains(QStringLiteral("opened again")));
    EXPECT_TRUE(delegate->setupWindow().window()->isVisible());
    // Closing setup by hand leaves it not done.
    delegate->setupWindow().window()->close();
    EXPECT_FALSE(delegate->state().prefs().setupDone);
}

namespace {

// Finishing setup at a moment of the week, with workdays Monday to Friday from 09:00.
struct FinishCase {
    const char* name;
    QDateTime at;
    bool testCopy;
    bool onByHand;
};

} // namespace

TEST(FinishSetup, NotesFromTheFirstMinuteAndHidesTheSetupWindow)
{
    const FinishCase cases[] = {
        {"saturday", test::local(2026, 12, 12, 11, 0), true, true},
        {"workday before the start", test::local(2026, 12, 14, 6, 0), false, true},
        {"workday in hours", test::local(2026, 12, 14, 10, 0), false, false},
    };
    for (const FinishCase& c : cases) {
        test::ShellRig rig(c.at);
        rig.screens.list = {{QRectF(0, 0, 1680, 1050), QRectF(0, 0, 1680, 1050)}};
        if (!c.testCopy)
            rig.normalRun();
        rig.prefs([](Preferences& p) {
            p.workdays = {2, 3, 4, 5, 6};
            p.startTime = QStringLiteral("09:00");
            p.openAtLogin = true;
        });
        AppDelegate& d = rig.start(false);
        ASSERT_TRUE(d.setupWindow().window() && d.setupWindow().window()->isVisible()) << c.name;
        d.finishSetup();
        EXPECT_TRUE(d.state().prefs().setupDone) << c.name;
        EXPECT_EQ(d.state().today().onByHand, c.onByHand) << c.name;
        EXPECT_FALSE(d.seeing().offHours()) << c.name; // noting now
        EXPECT_FALSE(d.setupWindow().window()->isVisible()) << c.name;
        ASSERT_NE(d.home().window(), nullptr) << c.name;
        EXPECT_TRUE(d.home().window()->isVisible()) << c.name;
        // The login item follows the preference, except in a test copy.
        EXPECT_EQ(rig.login.changes, c.testCopy ? 0 : 1) << c.name;
        EXPECT_EQ(rig.login.enabled, !c.testCopy) << c.name;
    }
}

TEST(FinishSetup, TheWholeSetupFromTheWelcomePageToHome)
{
    for (const bool testCopy : {true, false}) {
        SetupView::resetSavedStep();
        test::ShellRig rig(test::local(2026, 12, 14, 10, 0));
        rig.screens.list = {{QRectF(0, 0, 1680, 1050), QRectF(0, 0, 1680, 1050)}};
        if (!testCopy)
            rig.normalRun();
        AppDelegate& d = rig.start(false);
        d.showSetup();
        ASSERT_NE(d.setupWindow().root(), nullptr);
        auto* setup = qobject_cast<SetupView*>(d.setupWindow().root()->property("model").value<QObject*>());
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(setup->pageName(), QStringLiteral("welcome"));
        setup->primaryAction();
        // The session's switch is on already: Continue.
        EXPECT_EQ(setup->pageName(), QStringLiteral("sees"));
        setup->primaryAction();
        // This build has no backend: only the name is asked for, and kept here.
        EXPECT_EQ(setup->pageName(), QStringLiteral("nameOnly"));
        setup->setName(QStringLiteral("Sam"));
        setup->primaryAction();
        EXPECT_EQ(setup->pageName(), QStringLiteral("workday"));
        setup->primaryAction();
        EXPECT_EQ(setup->pageName(), QStringLiteral("apps"));
        setup->primaryAction();
        EXPECT_EQ(setup->pageName(), QStringLiteral("describe"));
        setup->primaryAction();
        EXPECT_EQ(setup->pageName(), QStringLiteral("skip"));
        EXPECT_FALSE(d.state().prefs().setupDone);
        setup->learnAsIGo();
        EXPECT_TRUE(d.state().prefs().setupDone) << testCopy;
        EXPECT_EQ(d.state().prefs().firstName, QStringLiteral("Sam"));
        EXPECT_FALSE(d.setupWindow().window()->isVisible());
        ASSERT_NE(d.home().window(), nullptr);
        EXPECT_TRUE(d.home().window()->isVisible());
        // The login item is written only outside a test copy.
        EXPECT_EQ(rig.login.changes, testCopy ? 0 : 1) << testCopy;
        EXPECT_EQ(SetupView::savedStep(), 6);
    }
}

TEST(FinishSetup, AnInstalledAIChatAppAddsNoStep)
{
    SetupView::resetSavedStep();
    test::ShellRig rig;
    rig.screens.list = {{QRectF(0, 0, 1680, 1050), QRectF(0, 0, 1680, 1050)}};
    rig.catalog.installed.append({QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"), QString()});
    AppDelegate& d = rig.start(false);
    d.showSetup();
    auto* setup = qobject_cast<SetupView*>(d.setupWindow().root()->property("model").value<QObject*>());
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->aiAppsValue().isEmpty());
    EXPECT_EQ(setup->shownLastValue(), 5) << "six steps, counted from 0";
    for (int i = 0; i < 4; ++i)
        setup->advance();
    ASSERT_EQ(setup->pageName(), QStringLiteral("apps"));
    setup->advance();
    EXPECT_EQ(setup->pageName(), QStringLiteral("describe")) << "the AI chats step came into view";
    EXPECT_EQ(setup->shownStepValue(), 5.0);
    SetupView::resetSavedStep();
}

TEST(FinishSetup, ASetupWindowOpenedAgainStartsOnTheStepReached)
{
    SetupView::resetSavedStep();
    test::ShellRig rig;
    rig.screens.list = {{QRectF(0, 0, 1680, 1050), QRectF(0, 0, 1680, 1050)}};
    rig.normalRun();
    AppDelegate& d = rig.start(false);
    d.showSetup();
    auto model = [&d] {
        return qobject_cast<SetupView*>(d.setupWindow().root()->property("model").value<QObject*>());
    };
    for (int i = 0; i < 4; ++i)
        model()->advance();
    EXPECT_EQ(model()->step(), 4);
    d.setupWindow().window()->close();
    d.showSetup();
    EXPECT_EQ(model()->step(), 4);
    SetupView::resetSavedStep();
}

TEST_F(Windows, HomeActionsReachTheProgram)
{
    start();
    auto actions = delegate->homeActions();
    // Forgetting shows its toast; closing the day asks for the evening card as the user.
    actions->forgetRecent();
    EXPECT_TRUE(lines().contains(QStringLiteral("forgot the last 15 minutes")));
    actions->showName(QStringLiteral("org.example.Chat"), QStringLiteral("Chat"));
    // A thread that is not there is not picked up.
    actions->pickUpThread(QStringLiteral("nope"));
    EXPECT_FALSE(lines().join('\n').contains(QStringLiteral("pick up nope")));
    // Once the delegate is gone, every action does nothing.
    delegate.reset();
    actions->forgetRecent();
    actions->closeMyDay();
    actions->togglePause();
    EXPECT_EQ(actions->questionObject(), nullptr);
}

TEST_F(Windows, TheSeesTabGetsItsModelWithThePickerAndTheProgramsOpener)
{
    start();
    delegate->showHome(HomeTab::sees, false);
    QTest::qWait(20);
    SeesTabView* page = delegate->home().root()->findChild<SeesTabView*>();
    ASSERT_TRUE(page);
    EXPECT_NE(page->picker(), nullptr);
    page->openTodaysLog(); // nothing seen yet today: the seen folder
    EXPECT_EQ(opener.folders.size(), 1);
    page->forget();
    EXPECT_TRUE(lines().contains(QStringLiteral("forgot the last 15 minutes")));
}

TEST_F(Windows, TheUpdatePillCommandIsATestCopysAndHomeGetsTheUpdates)
{
    start();
    EXPECT_FALSE(delegate->updates().canUpdate());
    delegate->handleCommand({QStringLiteral("tolm://updatepill")});
    EXPECT_EQ(delegate->updates().pillName(), QStringLiteral("ready"));
    EXPECT_EQ(delegate->updates().pillVersion(), QStringLiteral("0.1.1"));
    delegate->showHome(HomeTab::home, false);
    EXPECT_EQ(delegate->home().root()->property("updates").value<QObject*>(), &delegate->updates());
    // The root model shows the pill the command set.
    auto* model = qobject_cast<HomeView*>(delegate->home().root()->property("model").value<QObject*>());
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->pill());
    EXPECT_TRUE(model->pill()->ready);
    EXPECT_EQ(model->pill()->accessibleName, QStringLiteral("Restart to update, Vesk 0.1.1"));
}

// The Home window by the keyboard alone, with every page the program makes: Tab reaches
// each tab row, Return or Space shows its page, and a full round of Tab through the page
// keeps each control that has the focus in view of the scrolling page column, far below
// the window's first screen too.
TEST_F(Windows, TheKeyboardAloneWalksEveryHomePageWithTheFocusInView)
{
    start();
    delegate->showHome(HomeTab::home, false);
    QQuickWindow* win = homeWindow();
    ASSERT_TRUE(win);
    win->setGeometry(QRect(40, 50, 900, 480));
    win->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QQuickItem* root = delegate->home().root();
    QQuickItem* scroller = root->findChild<QQuickItem*>(QStringLiteral("pageScroller"));
    ASSERT_TRUE(scroller);
    auto* content = scroller->property("contentItem").value<QQuickItem*>();
    const auto row = [root](int tab) { return test::findItem(root, QStringLiteral("tabRow%1").arg(tab)); };
    qreal deepest = 0;
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        QQuickItem* tabRow = row(tab);
        ASSERT_TRUE(tabRow);
        for (int presses = 0; presses < 60 && win->activeFocusItem() != tabRow; ++presses)
            QTest::keyClick(win, Qt::Key_Tab);
        ASSERT_EQ(win->activeFocusItem(), tabRow) << "the tab row is never reached by Tab";
        QTest::keyClick(win, tab % 2 ? Qt::Key_Space : Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(shownTab(), homeTabName(HomeTab(tab)));
        // Once round the window and back to the row: the page's controls on the way.
        int pageStops = 0;
        for (int presses = 0; presses < 300; ++presses) {
            QTest::keyClick(win, Qt::Key_Tab);
            QQuickItem* focused = win->activeFocusItem();
            ASSERT_TRUE(focused);
            if (focused == tabRow)
                break;
            if (!content->isAncestorOf(focused))
                continue;
            ++pageStops;
            const QRectF at = focused->mapRectToItem(scroller, QRectF(0, 0, focused->width(), focused->height()));
            EXPECT_TRUE(focused->isVisible());
            EXPECT_TRUE(at.top() >= -0.5 && at.top() < scroller->height())
                << focused->metaObject()->className() << " " << focused->objectName().toStdString() << " at "
                << at.top();
            deepest = std::max(deepest, scroller->property("contentY").toReal());
        }
        EXPECT_EQ(win->activeFocusItem(), tabRow) << "Tab never came round";
        // Reflect without any day has nothing to press: its empty text stands alone.
        if (HomeTab(tab) != HomeTab::reflect) {
            EXPECT_GT(pageStops, 0) << "no control of the page took the focus";
        }
    }
    EXPECT_GT(deepest, 0) << "no page ever had to scroll to the focus";
}

// The Home window made smaller while a control low on the page has the keyboard: the
// page follows it, so it is still in view; nothing waits for the next Tab.
TEST_F(Windows, TheControlWithTheKeyboardStaysInViewWhenTheHomeWindowGetsSmaller)
{
    start();
    delegate->showHome(HomeTab::settings, false);
    QQuickWindow* win = homeWindow();
    ASSERT_TRUE(win);
    win->setGeometry(QRect(40, 50, 900, 700));
    win->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QQuickItem* root = delegate->home().root();
    QQuickItem* scroller = root->findChild<QQuickItem*>(QStringLiteral("pageScroller"));
    ASSERT_TRUE(scroller);
    auto* content = scroller->property("contentItem").value<QQuickItem*>();
    const auto place = [&](QQuickItem* item) {
        return item->mapRectToItem(scroller, QRectF(0, 0, item->width(), item->height()));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroller->height() > 500; }, 5000)) << scroller->height();
    // A control in the lower part of the page as it shows.
    QQuickItem* low = nullptr;
    for (int presses = 0; presses < 150 && !low; ++presses) {
        QTest::keyClick(win, Qt::Key_Tab);
        QQuickItem* focused = win->activeFocusItem();
        if (focused && content->isAncestorOf(focused) && place(focused).bottom() > scroller->height() - 120
            && place(focused).bottom() <= scroller->height())
            low = focused;
    }
    ASSERT_TRUE(low) << "Tab never reached a control low on the page";
    const QPointer<QQuickItem> held = low;
    win->setGeometry(QRect(40, 50, 900, 420));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroller->height() <= 420; }, 5000)) << scroller->height();
    QCoreApplication::processEvents();
    ASSERT_TRUE(held);
    EXPECT_EQ(win->activeFocusItem(), held.data());
    const QRectF at = place(held);
    EXPECT_TRUE(at.top() >= -0.5 && at.bottom() <= scroller->height() + 0.5)
        << held->objectName().toStdString() << " at " << at.top() << ".." << at.bottom() << " of "
        << scroller->height();
}
