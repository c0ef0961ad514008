// The Home tab's page inside the Home window: the page makes its model through the
// root view's factory, follows the store from the first run to the thread page, and
// the undo line above it takes back a close made on the page.
#include "HomeGuiFixture.h"
#include "model/AppState.h"
#include "sorting/BrainFixture.h"
#include "views/home/HomeTabView.h"
#include "views/home/HomeView.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct HomeTabPageTest : HomeGuiFixture, BrainFixture {
    std::unique_ptr<AppState> state;
    std::unique_ptr<HomeView> view;
    QPointer<HomeTabView> page;

    HomeTabPageTest()
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        HomeView::Actions actions;
        actions.pages[HomeView::home] = [this](QObject* parent) -> QObject* {
            page = new HomeTabView(HomeTabView::Stores{t.rt(), *brain, *store, *state, *layer, delays},
                HomeTabView::Actions{}, false, false, parent);
            return page;
        };
        view = std::make_unique<HomeView>(t.rt(), HomeView::Stores{*brain, *store, *state, *layer, nullptr}, actions);
    }
    ~HomeTabPageTest() override
    {
        root.reset();
        view.reset();
    }

    QQuickItem* named(const char* name)
    {
        QList<QQuickItem*> todo{root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == QString::fromLatin1(name))
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
};

TEST_F(HomeTabPageTest, PageFollowsTheStoreAndTheUndoLineTakesBackAClose)
{
    HomeGuiFixture::window.resize(900, 700);
    ASSERT_TRUE(make("HomeView { width: 900; height: 700 }", {{QStringLiteral("model"), QVariant::fromValue<QObject*>(view.get())}}));
    QTest::qWait(30);
    ASSERT_TRUE(page);
    EXPECT_TRUE(named("firstRunPage"));
    EXPECT_TRUE(page->narrow()) << "the home tab is narrow below 1040";

    addThreads({makeThreadRecord("a", "Tax return"), makeThreadRecord("b", "Board deck")});
    QTest::qWait(30);
    EXPECT_FALSE(named("firstRunPage"));
    ASSERT_TRUE(named("threadPage"));

    page->closeOrReopen(QStringLiteral("a"));
    QTest::qWait(30);
    QQuickItem* text = named("undoText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Tax return is closed."));
    click(named("undoButton"));
    EXPECT_EQ(thread("a")->status, QStringLiteral("open"));
}

} // namespace
