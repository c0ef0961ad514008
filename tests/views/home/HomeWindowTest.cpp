// The Home window's root view driven through its QML: the sidebar's rows, the account
// item and the status line's button act on the root model; the page column follows.
#include "HomeGuiFixture.h"
#include "backend/AccountStore.h"
#include "backend/ClaudeClient.h"
#include "model/AppState.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"
#include "sorting/BrainFixture.h"
#include "views/home/HomeView.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// How long a test waits at most for what it checks: long enough for a loaded machine.
constexpr int kBound = 30000;

struct HomeWindowTest : HomeGuiFixture, BrainFixture {
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AccountStore> account;
    std::unique_ptr<HomeView> view;

    HomeWindowTest()
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), secrets, random, web, computer},
            BackendConfig{QStringLiteral("https://backend.invalid"), QStringLiteral("key")});
        view = std::make_unique<HomeView>(t.rt(), HomeView::Stores{*brain, *store, *state, *layer, account.get()},
            HomeView::Actions{});
    }
    ~HomeWindowTest() override
    {
        root.reset();
        view.reset();
        account.reset();
    }

    QQuickItem* showWindow(int width)
    {
        HomeGuiFixture::window.resize(width, 600);
        QQuickItem* r = make("HomeView { width: " + QByteArray::number(width) + "; height: 600 }",
            {{QStringLiteral("model"), QVariant::fromValue<QObject*>(view.get())}});
        EXPECT_TRUE(drawn());
        return r;
    }
    // Walks the visual tree as the window draws it next: rows made by a repeater are not
    // its QObject children, and rows it made anew are placed only when it draws.
    QQuickItem* named(const char* name, QQuickItem* under = nullptr)
    {
        if (!under) {
            EXPECT_TRUE(drawn());
        }
        QList<QQuickItem*> todo{under ? under : root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == QString::fromLatin1(name))
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
};

TEST_F(HomeWindowTest, SidebarRowsSpanTheColumnAndSelectTheirTab)
{
    for (int width : {560, 1040}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(showWindow(width));
        const double column = (width < 760 ? 188 : 200) - 24;
        for (int i = 0; i < 5; ++i) {
            QQuickItem* row = named(("tabRow" + std::to_string(i)).c_str());
            ASSERT_TRUE(row);
            EXPECT_DOUBLE_EQ(row->width(), column);
            auto* label = named("tabLabel", row);
            ASSERT_TRUE(label);
            // A narrow column may cut a long label once it has shrunk as far as it may.
            if (width >= 760) {
                EXPECT_FALSE(label->property("truncated").toBool()) << label->property("text").toString().toStdString();
            }
        }
        click(named("tabRow2"));
        EXPECT_EQ(view->tab(), HomeView::sees);
        click(named("tabRow0"));
        EXPECT_EQ(view->tab(), HomeView::home);
    }
}

// A pause begun on an earlier day reads "Paused since <weekday> <time>": the label
// stays whole on one line (in smaller letters where the row is too short for it) and the
// switch stays inside the sidebar's column, short of its divider.
TEST_F(HomeWindowTest, ALongPausedLabelKeepsOneLineAndTheSwitchInsideTheSidebar)
{
    brain->pause(false);
    t.clock.advance(36 * 3600);
    // The view reads the pause as it is now (its refresh is one turn away).
    ASSERT_TRUE(showWindow(1040));
    ASSERT_TRUE(brain->isPaused());
    QQuickItem* label = named("switchLabelBefore");
    QQuickItem* toggle = named("lookingSwitch");
    ASSERT_TRUE(label && toggle);
    const QString text = label->property("text").toString();
    ASSERT_TRUE(text.startsWith(QLatin1String("Paused since "))) << text.toStdString();
    ASSERT_GT(text.size(), QStringLiteral("Paused since 09:00").size()) << "an earlier day names its weekday";
    EXPECT_FALSE(label->property("truncated").toBool());
    EXPECT_EQ(label->property("lineCount").toInt(), 1) << text.toStdString();
    EXPECT_LE(label->property("contentWidth").toDouble(), label->width() + 0.5) << "the whole text shows";
    const double columnRight = 200 - 12; // the column, within the sidebar's padding
    const QRectF switchAt = toggle->mapRectToScene(QRectF(0, 0, toggle->width(), toggle->height()));
    const QRectF labelAt = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
    EXPECT_LE(switchAt.right(), columnRight);
    EXPECT_LE(labelAt.right(), switchAt.left());
    EXPECT_GE(labelAt.left(), 12);
    // Its lines stand within the switch's row, above the account item.
    QQuickItem* row = named("sidebarSwitch");
    QQuickItem* account = named("accountItem");
    ASSERT_TRUE(row && account);
    EXPECT_GE(label->height(), label->property("contentHeight").toDouble());
    const QRectF rowAt = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
    EXPECT_GE(labelAt.top(), rowAt.top());
    EXPECT_LE(labelAt.bottom(), rowAt.bottom());
    EXPECT_LT(rowAt.bottom(), account->mapToScene(QPointF()).y());
}

// A pause begun today reads "Paused since <time>": it fits the sidebar's row beside the
// switch, so it stays on one line, in a wide window and in one just wide enough not to
// be narrow.
TEST_F(HomeWindowTest, ASameDayPausedLabelKeepsOneLine)
{
    brain->pause(false);
    t.clock.advance(600);
    for (const int width : {1040, 760}) {
        ASSERT_TRUE(showWindow(width));
        ASSERT_TRUE(brain->isPaused());
        QQuickItem* label = named("switchLabelBefore");
        QQuickItem* toggle = named("lookingSwitch");
        ASSERT_TRUE(label && toggle);
        const QString text = label->property("text").toString();
        ASSERT_EQ(text.size(), QStringLiteral("Paused since 09:00").size()) << text.toStdString();
        EXPECT_EQ(label->property("lineCount").toInt(), 1) << width << ": " << text.toStdString();
        const double columnRight = 200 - 12; // the column, within the sidebar's padding
        const QRectF switchAt = toggle->mapRectToScene(QRectF(0, 0, toggle->width(), toggle->height()));
        const QRectF labelAt = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        EXPECT_LE(switchAt.right(), columnRight) << "the switch stays inside the column";
        EXPECT_DOUBLE_EQ(labelAt.left(), 12 + 10) << "the label keeps its padding";
        EXPECT_LE(labelAt.left() + label->property("contentWidth").toDouble() + 8, switchAt.left() + 0.5);
    }
}

// The keyboard alone: Tab and Shift+Tab reach every tab row of the sidebar, Return or
// Space on one shows its page, and the row keeps the keyboard once its page shows.
TEST_F(HomeWindowTest, TabReachesEverySidebarRowAndReturnOrSpaceChoosesItsPage)
{
    ASSERT_TRUE(showWindow(1040));
    QQuickWindow& win = HomeGuiFixture::window;
    win.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    const auto tabTo = [&](QQuickItem* target, Qt::Key key) {
        for (int presses = 0; presses < 60 && win.activeFocusItem() != target; ++presses)
            QTest::keyClick(&win, key);
        return win.activeFocusItem() == target;
    };
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        QQuickItem* row = named(("tabRow" + std::to_string(tab)).c_str());
        ASSERT_TRUE(tabTo(row, Qt::Key_Tab)) << "the tab row is never reached by Tab";
        QTest::keyClick(&win, tab % 2 ? Qt::Key_Space : Qt::Key_Return);
        EXPECT_EQ(int(view->tab()), tab);
        EXPECT_EQ(win.activeFocusItem(), row) << "the chosen row lost the keyboard";
        EXPECT_TRUE(row->property("selected").toBool());
    }
    ASSERT_TRUE(tabTo(named("tabRow1"), Qt::Key_Backtab));
    QTest::keyClick(&win, Qt::Key_Enter);
    EXPECT_EQ(view->tab(), HomeView::reflect);
    QTest::keyClick(&win, Qt::Key_Backtab);
    EXPECT_EQ(win.activeFocusItem(), named("tabRow0"));
}

TEST_F(HomeWindowTest, SignInButtonAndAccountItemLeadToSettings)
{
    ASSERT_TRUE(showWindow(1040));
    ASSERT_TRUE(named("stateLine")->isVisible());
    EXPECT_FALSE(named("signedOutPage")->isVisible());
    click(named("stateButton"));
    EXPECT_EQ(view->tab(), HomeView::settings);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !named("stateLine")->isVisible(); }, kBound));
    EXPECT_DOUBLE_EQ(named("stateLine")->height(), 0.0) << "no gap where the line would be";
    EXPECT_TRUE(named("signedOutPage")->isVisible());

    view->selectTab(HomeView::home);
    click(named("accountItem"));
    EXPECT_EQ(view->tab(), HomeView::settings);
    EXPECT_EQ(view->toTop(), 1);
}

TEST_F(HomeWindowTest, TheStatusLineFollowsFailingRequestsAndTheCalendarDayWhileTheWindowIsOpen)
{
    ClaudeClient::clearFailure();
    // Without a backend to sign in to: nothing else claims the line.
    view = std::make_unique<HomeView>(t.rt(), HomeView::Stores{*brain, *store, *state, *layer, nullptr},
        HomeView::Actions{});
    ASSERT_TRUE(showWindow(1040));
    QQuickItem* line = named("stateLine");
    QQuickItem* message = named("stateMessage");
    ASSERT_TRUE(line && message);
    EXPECT_FALSE(line->isVisible());

    // Every window the user stays on is sent for sorting, and every request fails.
    addThreads({makeThreadRecord(QStringLiteral("a"), QStringLiteral("Tax return"))});
    sorter.answer = [this](const Sighting&) {
        ClaudeClient::noteFailure(t.clock.now());
        Match none;
        none.how = QStringLiteral("none");
        return none;
    };
    stay(editor(QStringLiteral("notes 1")), Brain::dwell);
    ASSERT_TRUE(ClaudeClient::failingSince());
    t.clock.advance(119);
    brain->see(editor(QStringLiteral("notes 2")));
    QTest::qWait(20);
    EXPECT_FALSE(line->isVisible()) << "failing for less than two minutes";
    t.clock.advance(2);
    brain->see(editor(QStringLiteral("notes 3")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->isVisible(); }, kBound));
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("Vesk can't reach its server. New tabs wait."));
    ClaudeClient::clearFailure();
    brain->see(std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !line->isVisible(); }, kBound)) << "a request that got through ends it";

    // Paused until turned on at 23:30: the line shows from midnight on, at the first
    // change after it (here the user stepping away).
    t.clock.set(local(2026, 3, 5, 23, 30));
    brain->pause(false);
    QTest::qWait(20);
    EXPECT_FALSE(line->isVisible()) << "paused today";
    t.clock.set(local(2026, 3, 6, 0, 5));
    idle.idle = 1000;
    layer->tick();
    ASSERT_TRUE(layer->isAway());
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->isVisible(); }, kBound));
    EXPECT_TRUE(message->property("text").toString().startsWith(QStringLiteral("Vesk is still paused, since ")))
        << message->property("text").toString().toStdString();
}

} // namespace
