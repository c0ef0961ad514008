// The Home tab's page inside the Home window: the page makes its model through the
// root view's factory, follows the store from the first run to the thread page, and
// the undo line above it takes back a close made on the page.
#include "HomeGuiFixture.h"
#include "support/StepDriver.h"
#include "model/AppState.h"
#include "sorting/BrainFixture.h"
#include "views/home/HomeTabView.h"
#include "views/home/HomeView.h"
#include "model/DayLog.h"
#include "views/cards/QuestionActions.h"
#include "views/home/HomeRowList.h"
#include "views/threads/HomeThreadRow.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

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

// The Home tab's page on its own, with the application's actions written down, driven
// through its QML as the user would.
struct HomeTabClicks : HomeGuiFixture, BrainFixture {
    std::unique_ptr<AppState> state;
    std::unique_ptr<HomeTabView> page;
    QStringList calls;
    QuestionActions answers;

    HomeTabClicks()
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        answers.pickAction = [this](const QString& id) { calls << QStringLiteral("pick:") + id; };
        answers.notNowAction = [this] { calls << QStringLiteral("notNow"); };
    }
    ~HomeTabClicks() override
    {
        root.reset();
        page.reset();
    }

    // The page, and "Describe my work" as a stand-in block 120 high that can say it is done.
    QQuickItem* showPage(bool describeLead = false)
    {
        HomeTabView::Actions actions;
        actions.pickUp = [this](const WorkThread& w) { calls << QStringLiteral("pickUp:") + w.id; };
        actions.openTab = [this](const WorkThread& w, const WorkThread::Location& place) {
            calls << QStringLiteral("openTab:") + w.id + QLatin1Char(':') + place.title.value_or(QString());
        };
        actions.openPlace = [this](const WorkThread::Location& place) {
            calls << QStringLiteral("openPlace:") + place.title.value_or(QString());
        };
        actions.closeMyDay = [this] { calls << QStringLiteral("closeMyDay"); };
        actions.question = [this]() -> QuestionActions* { return &answers; };
        page = std::make_unique<HomeTabView>(HomeTabView::Stores{t.rt(), *brain, *store, *state, *layer, delays},
            std::move(actions), false, describeLead);
        HomeGuiFixture::window.resize(900, 1400);
        QQuickItem* item = make("HomeTabPage { width: 860\n"
                                "  describeView: stand\n areaDescribeView: stand\n"
                                "  property Component stand: Component { Item { objectName: \"describeStandIn\"\n"
                                "    signal done()\n implicitHeight: 120 } } }",
            {{QStringLiteral("model"), QVariant::fromValue<QObject*>(page.get())}});
        QTest::qWait(30);
        return item;
    }
    QQuickItem* named(const char* name, QQuickItem* under = nullptr)
    {
        QList<QQuickItem*> todo{under ? under : root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == QString::fromLatin1(name) && item->isVisible())
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    }
    // Today's entries of these threads, in this order, one minute each, ending now.
    void workedToday(const QList<std::pair<QString, QString>>& threadAndTitle)
    {
        DayLog& log = brain->dayLog();
        log.rollIfNeeded();
        QDateTime at = t.clock.now().addSecs(-60 * threadAndTitle.size());
        for (const auto& [id, title] : threadAndTitle) {
            DayEntry e;
            e.start = at;
            e.end = at.addSecs(60);
            e.app = QStringLiteral("Editor");
            e.bundleID = QStringLiteral("org.example.Editor");
            e.title = title;
            if (!id.isEmpty())
                e.match = threadMatch(id, Match::Label::confirmed, 1.0, QStringLiteral("rule"));
            log.day().entries.append(e);
            at = at.addSecs(60);
        }
        log.save();
    }
    WorkThread placed(const QString& id, const QString& title)
    {
        WorkThread w = makeThreadRecord(id, title);
        w.lastLocation = WorkThread::Location{QStringLiteral("Editor"), QStringLiteral("org.example.Editor"),
            QStringLiteral("Last of ") + title, {}, t.clock.now().addSecs(-7200), {}, {}};
        return w;
    }
    void reduceMotion(bool on)
    {
        settings.lessMotion = on;
        settings.announceChange();
    }
};

// The hero's tabs: with recent tabs a click opens that tab; with only the last place
// the one tab is a pick-up.
TEST_F(HomeTabClicks, TheHerosTabOpensThatTabOrPicksTheThreadUp)
{
    addThreads({placed(QStringLiteral("a"), QStringLiteral("Tax return"))});
    workedToday({{QStringLiteral("a"), QStringLiteral("Form 1040")}, {QStringLiteral("a"), QStringLiteral("Receipts")}});
    ASSERT_TRUE(showPage());
    ASSERT_TRUE(page->hero());
    QQuickItem* hero = named("heroTabs");
    ASSERT_TRUE(hero);
    click(named("tabsButton", hero));
    // The list's room opens with its fade: its tabs take clicks once it is open.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* list = named("trailLoader", hero);
        return list && !list->clip();
    }, 5000));
    QQuickItem* newest = named("trailPlace", hero);
    ASSERT_TRUE(newest);
    click(newest);
    EXPECT_EQ(calls, QStringList{QStringLiteral("openTab:a:Receipts")});

    // A thread with no tabs lately: its last place is its one tab, and a click picks it up.
    root.reset();
    page.reset();
    calls.clear();
    brain->dayLog().day().entries.clear();
    brain->dayLog().save();
    ASSERT_TRUE(showPage());
    ASSERT_TRUE(page->hero());
    click(named("tabsButton", named("heroTabs")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("pickUp:a")});
}

// The blocks of the thread page answer their buttons: the reopen notice, the question,
// the places not in a thread and the day-end foot.
TEST_F(HomeTabClicks, TheBlocksButtonsReachTheStoresAndTheApplication)
{
    addThreads({placed(QStringLiteral("a"), QStringLiteral("Tax return")),
        makeThreadRecord(QStringLiteral("b"), QStringLiteral("Board deck"), QStringLiteral("closed")),
        makeThreadRecord(QStringLiteral("c"), QStringLiteral("Garden"), QStringLiteral("closed"))});
    workedToday({{QStringLiteral("a"), QStringLiteral("Form 1040")}, {QString(), QStringLiteral("Lunch menu")}});
    state->editPrefs([](Preferences& p) { p.stopTime = QStringLiteral("09:30"); });
    brain->noteReopened(QStringLiteral("b"));
    ASSERT_TRUE(brain->reopened());
    brain->setQuestion(Brain::Stuck::unplaced(editor(QStringLiteral("Slides v3"))));
    ASSERT_TRUE(showPage());

    // Not in a thread yet: the place opens.
    QQuickItem* noted = named("notedTodayPanel");
    ASSERT_TRUE(noted);
    click(named("trailPlace", noted));
    EXPECT_EQ(calls, QStringList{QStringLiteral("openPlace:Lunch menu")});

    // The question: a thread picked, or not now.
    calls.clear();
    QQuickItem* question = named("questionSlot");
    ASSERT_TRUE(question);
    click(named("choice:a", question));
    click(named("skipButton", question));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("pick:a"), QStringLiteral("notNow")}));

    // The day-end foot: near the stop time, "Before you go" asks for the evening card.
    calls.clear();
    click(named("beforeYouGo"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("closeMyDay")});

    // The reopen notice: OK lets the thread stay open; "close again" closes it again.
    click(named("okButton", named("reopenSlot")));
    EXPECT_FALSE(brain->reopened());
    EXPECT_EQ(thread(QStringLiteral("b"))->status, QStringLiteral("open"));
    QTest::qWait(20);
    EXPECT_FALSE(named("reopenSlot"));
    brain->noteReopened(QStringLiteral("c"));
    QTest::qWait(20);
    click(named("closeAgainButton", named("reopenSlot")));
    EXPECT_FALSE(brain->reopened());
    EXPECT_EQ(thread(QStringLiteral("c"))->status, QStringLiteral("closed"));
}

// The describe lead and the new-thread area open with the standard spring and close
// with the quick one; the describe view's own end and an added thread close them at
// once, as does everything under reduced motion.
TEST_F(HomeTabClicks, TheDescribeLeadAndTheNewThreadAreaOpenAndCloseWithTheirSprings)
{
    // Animation time moves only with the frames the test gives: what a click leaves is
    // seen before any frame, however slow the machine.
    StepDriver motion;
    motion.install();
    const auto settle = [&](const std::function<bool()>& done) {
        QCoreApplication::processEvents(); // a motion starts on the next turn
        for (int ms = 0; ms < 3000 && !done(); ms += 16) {
            motion.step(16);
            QCoreApplication::processEvents();
        }
        return done();
    };
    ASSERT_TRUE(showPage());
    QQuickItem* lead = root->findChild<QQuickItem*>(QStringLiteral("describeLead"));
    ASSERT_TRUE(lead);
    EXPECT_DOUBLE_EQ(lead->height(), 0);
    click(named("describeLeadButton"));
    EXPECT_TRUE(page->describeLead());
    EXPECT_LT(lead->height(), 120) << "opening";
    ASSERT_TRUE(settle([&] { return lead->height() == 120 && lead->opacity() == 1; }));
    click(named("describeLeadButton")); // "Cancel"
    EXPECT_GT(lead->height(), 0) << "closing";
    ASSERT_TRUE(settle([&] { return !lead->isVisible(); }));
    EXPECT_DOUBLE_EQ(lead->height(), 0);

    // Finishing in the describe view closes it at once.
    click(named("describeLeadButton"));
    ASSERT_TRUE(settle([&] { return lead->height() == 120; }));
    QMetaObject::invokeMethod(named("describeStandIn", lead), "done");
    EXPECT_FALSE(lead->isVisible());

    reduceMotion(true);
    click(named("describeLeadButton"));
    EXPECT_DOUBLE_EQ(lead->height(), 120);
    reduceMotion(false);

    // The new-thread area of Today.
    root.reset();
    page.reset();
    addThreads({placed(QStringLiteral("a"), QStringLiteral("Tax return"))});
    ASSERT_TRUE(showPage());
    QQuickItem* area = root->findChild<QQuickItem*>(QStringLiteral("newThreadArea"));
    ASSERT_TRUE(area);
    click(named("newThreadButton"));
    EXPECT_TRUE(page->describeOpen());
    EXPECT_LT(area->height(), 120) << "opening";
    ASSERT_TRUE(settle([&] { return area->height() > 120 && area->opacity() == 1 && !area->clip(); }));
    const double open = area->height();
    click(named("newThreadButton"));
    // A frame may already have passed when the click returns: the area has begun to
    // close from where it stood, not vanished.
    EXPECT_GT(area->height(), 0) << "closing";
    EXPECT_LE(area->height(), open) << "closing";
    EXPECT_TRUE(area->isVisible()) << "closing";
    ASSERT_TRUE(settle([&] { return !area->isVisible(); }));

    // Return with a name adds the thread and closes the area at once.
    click(named("newThreadButton"));
    ASSERT_TRUE(settle([&] { return area->height() == open; }));
    QQuickItem* field = named("newThreadField");
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    for (const char c : std::string("Garden"))
        QTest::keyClick(&(HomeGuiFixture::window), c);
    QTest::keyClick(&(HomeGuiFixture::window), Qt::Key_Return);
    EXPECT_TRUE(std::any_of(store->threads().cbegin(), store->threads().cend(),
        [](const WorkThread& w) { return w.title == QStringLiteral("Garden"); }));
    EXPECT_FALSE(area->isVisible());

    reduceMotion(true);
    click(named("newThreadButton"));
    EXPECT_DOUBLE_EQ(area->height(), open);
    reduceMotion(false);
}

// The all-closed block's describe view comes and goes with a fade.
TEST_F(HomeTabClicks, TheAllClosedBlocksDescribeViewFadesInAndOut)
{
    WorkThread closed = makeThreadRecord(QStringLiteral("a"), QStringLiteral("Tax return"), QStringLiteral("closed"));
    closed.closedAt = t.clock.now().addDays(-1);
    addThreads({closed});
    ASSERT_TRUE(showPage());
    ASSERT_TRUE(page->allClosed());
    QQuickItem* describe = root->findChild<QQuickItem*>(QStringLiteral("allClosedDescribe"));
    ASSERT_TRUE(describe);
    EXPECT_FALSE(describe->isVisible());
    page->toggleDescribeLead();
    QQuickItem* content = describe->childItems().value(0);
    ASSERT_TRUE(content);
    EXPECT_LT(content->opacity(), 1) << "fading in";
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->opacity() == 1; }));
    page->toggleDescribeLead();
    EXPECT_GT(content->opacity(), 0) << "fading out";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !describe->isVisible(); }));
}

// A thread closed from Today keeps its row for a moment, then its row moves down among
// the closed ones with the standard spring; under reduced motion it moves at once.
TEST_F(HomeTabClicks, AClosedRowSettlesWithTheStandardSpring)
{
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        addThreads({placed(QStringLiteral("a"), QStringLiteral("Tax return")),
            placed(QStringLiteral("b"), QStringLiteral("Board deck")),
            placed(QStringLiteral("c"), QStringLiteral("Garden"))});
        brain->dayLog().day().entries.clear();
        workedToday({{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("a"), QStringLiteral("A2")},
            {QStringLiteral("a"), QStringLiteral("A3")}, {QStringLiteral("b"), QStringLiteral("B")},
            {QStringLiteral("b"), QStringLiteral("B2")}, {QStringLiteral("c"), QStringLiteral("C")}});
        reduceMotion(reduced);
        ASSERT_TRUE(showPage());
        QQuickItem* rows = named("todayRows");
        ASSERT_TRUE(rows);
        ASSERT_EQ(page->todayRows()->ids(), (QStringList{"a", "b", "c"}));
        SignalCounter moving;
        moving.listen(rows, rows->metaObject()->property(rows->metaObject()->indexOfProperty("moving")).notifySignal());
        page->closeOrReopen(QStringLiteral("a"));
        QTest::qWait(20);
        EXPECT_EQ(page->todayRows()->ids(), (QStringList{"a", "b", "c"})) << "settling";
        delays.advance(HomeTabView::settleSeconds);
        EXPECT_EQ(page->todayRows()->ids(), (QStringList{"b", "c", "a"}));
        // The row of "a" ends below the others.
        const auto rowOf = [&](const QString& title) -> QQuickItem* {
            for (QQuickItem* slot : rows->childItems()) {
                auto* row = slot->property("row").value<HomeThreadRow*>();
                if (row && row->title() == title)
                    return slot;
            }
            return nullptr;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* a = rowOf(QStringLiteral("Tax return"));
            QQuickItem* c = rowOf(QStringLiteral("Garden"));
            return a && c && a->y() > c->y() && !rows->property("moving").toBool();
        }));
        EXPECT_EQ(moving.count, reduced ? 0 : 2) << "the move's start and end";
        root.reset();
        page.reset();
        brain->undo();
        reduceMotion(false);
    }
}

} // namespace
