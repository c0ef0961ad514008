// The Home window's root model over real stores: tab and scroll state, the gate as the
// account and the run decide it, the store-driven refresh and moving a tab entry.
#include "backend/AccountStore.h"
#include "backend/AuthClient.h"
#include "model/AppState.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"
#include "sorting/BrainFixture.h"
#include "views/home/HomeView.h"
#include "views/threads/LookingSwitch.h"
#include "views/threads/TabFixer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Each test runs a real HomeView over the stores of BrainFixture, with fakes for secrets,
// randomness, web sign-in and computer name. A test calls makeAccount first and makeView second,
// because the view is handed the account as a raw pointer. The two counters record how often the
// view asks the window for something, so a test can tell which callback ran.
struct HomeViewFixture : ::testing::Test, BrainFixture {
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AccountStore> account;
    std::unique_ptr<HomeView> view;
    int toggles = 0;
    int accessibilityAsks = 0;

    HomeViewFixture()
    {
        start();
        state = std::make_unique<AppState>(t.rt());
    }

    ~HomeViewFixture() override
    {
        // The view goes first because it refers to the account and the other stores. Settling last
        // lets work that is still queued run while the base fixture's members exist; they are
        // destroyed only after this body.
        view.reset();
        account.reset();
        settle();
    }

    // An account store over a backend that is never reached: the tests only read the
    // stage the store starts in.
    void makeAccount(bool configured, bool signedIn)
    {
        // The session has to be in the secrets before the store is built, since its starting stage
        // is what the tests read. It expires an hour ahead on the test clock, so it is still valid
        // at that moment.
        if (signedIn)
            AuthClient::saveSession(t.rt(), secrets,
                AuthSession{QStringLiteral("access"), QStringLiteral("refresh"), t.clock.now().addSecs(3600),
                    QStringLiteral("u1"), QStringLiteral("sam@example.com")});
        // Left at its defaults, the config stands for having no backend, and the view then offers
        // no account item.
        BackendConfig config;
        if (configured)
            config = {QStringLiteral("https://backend.invalid"), QStringLiteral("key")};
        // This assignment destroys an earlier account, so a view still pointing at it must be
        // reset beforehand.
        account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), secrets, random, web, computer}, config);
    }

    HomeView& makeView(int tab = HomeView::home)
    {
        view = std::make_unique<HomeView>(t.rt(),
            HomeView::Stores{*brain, *store, *state, *layer, account.get()},
            HomeView::Actions{[this] { ++toggles; }, [this] { ++accessibilityAsks; }, {}, {}}, tab);
        // 1040 gives the wide layout. It is set before the view is returned, so spies a test
        // attaches afterwards don't count this change.
        view->setWidth(1040);
        return *view;
    }
};

TEST_F(HomeViewFixture, AccountItemSelectsSettingsAndScrollsItToTheTopEvenWhenShown)
{
    makeAccount(true, false);
    HomeView& v = makeView();
    QSignalSpy tabs(&v, &HomeView::tabChanged);
    // toTop is a running count rather than a flag: a second click on the account item takes it
    // from 1 to 2 and so still notifies, though the tab stays the same.
    QSignalSpy tops(&v, &HomeView::toTopChanged);

    v.selectTab(HomeView::home); // already shown: nothing moves
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_EQ(v.toTop(), 0);

    v.accountClicked();
    EXPECT_EQ(v.tab(), HomeView::settings);
    EXPECT_EQ(v.toTop(), 1);
    EXPECT_EQ(tabs.count(), 1);

    v.accountClicked(); // settings shown: only the scroll
    EXPECT_EQ(v.toTop(), 2);
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(tops.count(), 2);

    v.selectTab(HomeView::reflect); // a tab row never scrolls with animation
    EXPECT_EQ(v.toTop(), 2);
}

TEST_F(HomeViewFixture, SignInLineLeadsToSettingsWhereTheSignedOutPageTakesItsPlace)
{
    makeAccount(true, false);
    HomeView& v = makeView();
    ASSERT_TRUE(v.signedOutGate());
    // Asserted rather than expected, because the next line dereferences it.
    ASSERT_TRUE(v.stateLine());
    EXPECT_EQ(v.stateLine()->action, TolmStateLine::Action::signIn);
    // The gate is already closed here, but the signed-out page takes the place of settings only,
    // and home is showing.
    EXPECT_FALSE(v.showsSignedOutPage());
    EXPECT_EQ(v.tabRows()[0].help, QStringLiteral("Sign in first"));

    v.stateLineClicked();
    EXPECT_EQ(v.tab(), HomeView::settings);
    EXPECT_TRUE(v.showsSignedOutPage());
    EXPECT_FALSE(v.stateLine()) << "no sign-in line on the settings page";
    EXPECT_EQ(v.accountItem()->name, QStringLiteral("Sign in"));
}

// The gate closes only with a backend, no session and no unlock. Just the value "1" unlocks;
// "true" leaves the gate as it was.
TEST_F(HomeViewFixture, GateFollowsTheBackendTheSessionAndTheUnlockSwitch)
{
    struct Case {
        const char* name;
        bool configured;
        bool signedIn;
        const char* unlock; // TOLM_UNLOCK_HOME in this test copy, or none
        bool gate;
    };
    const Case cases[] = {
        {"signed out", true, false, nullptr, true},
        {"no backend", false, false, nullptr, false},
        {"signed in", true, true, nullptr, false},
        {"unlocked with 1", true, false, "1", false},
        {"\"true\" unlocks nothing", true, false, "true", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so each starts by clearing what the last one left. Without
        // this, the session saved for "signed in" would still be found in the two unlock cases,
        // and the final one would see an open gate where it expects a closed one.
        secrets.items.clear();
        t.env.vars.remove(QStringLiteral("TOLM_UNLOCK_HOME"));
        if (c.unlock)
            t.env.vars.insert(QStringLiteral("TOLM_UNLOCK_HOME"), QString::fromLatin1(c.unlock));
        // The old view points at the account that makeAccount is about to replace, so it has to go
        // first.
        view.reset();
        makeAccount(c.configured, c.signedIn);
        HomeView& v = makeView(HomeView::settings);
        EXPECT_EQ(v.signedOutGate(), c.gate);
        EXPECT_EQ(v.showsSignedOutPage(), c.gate);
        EXPECT_EQ(v.accountItem().has_value(), c.configured) << "no account item without a backend";
        // The sign-in line is hidden on settings, where the case starts, so it can be compared
        // with the gate only after going home.
        v.selectTab(HomeView::home);
        EXPECT_EQ(v.stateLine().has_value(), c.gate);
    }
}

TEST_F(HomeViewFixture, StoreChangesRefreshOnceOnTheNextTurn)
{
    makeAccount(false, false);
    HomeView& v = makeView();
    EXPECT_TRUE(v.lookingSwitch().on);
    QSignalSpy changed(&v, &HomeView::changed);

    // Two different stores change in the same turn, yet one signal follows: the view gathers
    // changes and recomputes once when the event loop next runs.
    brain->pause(false);
    layer->setOffHours(true);
    EXPECT_EQ(changed.count(), 0) << "nothing is recomputed inside the store's change";
    settle();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(v.lookingSwitch().on);
    EXPECT_EQ(v.lookingSwitch().pausedLabel, brain->pauseText());
    EXPECT_FALSE(v.lookingSwitch().offHoursLabel) << "a pause during off hours shows the pause";

    // The shared switch shows the same and asks the window's action when flipped.
    auto* shared = qobject_cast<LookingSwitch*>(v.property("lookingSwitchModel").value<QObject*>());
    ASSERT_TRUE(shared);
    EXPECT_FALSE(shared->on());
    EXPECT_EQ(shared->label(), brain->pauseText());
    shared->flip();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(accessibilityAsks, 0);
}

TEST_F(HomeViewFixture, NarrowWindowChangesTheSidebarForms)
{
    makeAccount(true, true);
    HomeView& v = makeView();
    v.setUpdates({true, HomeSidebar::PillKind::ready, QStringLiteral("0.1.1")});
    EXPECT_TRUE(v.pill()->showsText);
    EXPECT_TRUE(v.lookingSwitch().labelled);
    EXPECT_TRUE(v.accountItem()->showsName);
    QSignalSpy layout(&v, &HomeView::layoutChanged);
    // 759 is one below the narrowest wide window, 760. Crossing that bound is what emits
    // layoutChanged, so going on to 700 emits nothing.
    v.setWidth(759);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_TRUE(v.narrow());
    EXPECT_FALSE(v.pill()->showsText);
    EXPECT_FALSE(v.lookingSwitch().labelled);
    EXPECT_FALSE(v.accountItem()->showsName);
    v.setWidth(700); // the same layout: nothing to tell
    EXPECT_EQ(layout.count(), 1);
}

TEST_F(HomeViewFixture, MovingATabEntryThroughTheTabFixer)
{
    addThreads({makeThreadRecord(QStringLiteral("t1"), QStringLiteral("Budget"))});
    makeAccount(false, false);
    HomeView& v = makeView();
    DayEntry entry;
    entry.start = t.clock.now();
    entry.app = QStringLiteral("Editor");
    entry.bundleID = QStringLiteral("org.example.Editor");
    entry.title = QStringLiteral("notes.txt");
    // The entry starts out sorted into t1, so each move below changes an existing match.
    entry.match.kind = Match::Kind::thread;
    entry.match.threadID = QStringLiteral("t1");

    // The empty choice takes the place out of every thread.
    v.tabFixer().move(entry, QString());
    settle();
    ASSERT_TRUE(brain->undoOffer());
    const auto alone = brain->rules().leftAloneRules();
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].bundleID, QStringLiteral("org.example.Editor"));
    EXPECT_FALSE(alone[0].threadID);

    // A thread's id moves the place into that thread: a rule for it, and the line says so.
    addThreads({makeThreadRecord(QStringLiteral("t1"), QStringLiteral("Budget")),
        makeThreadRecord(QStringLiteral("t2"), QStringLiteral("Garden"))});
    v.tabFixer().move(entry, QStringLiteral("t2"));
    settle();
    ASSERT_TRUE(brain->undoOffer());
    EXPECT_EQ(brain->undoOffer()->text, QStringLiteral("Moved to Garden."));
    // The result is compared with a later cend(), so rules() must hand back the same container on
    // each call, unchanged in between.
    const auto moved = std::find_if(brain->rules().rules().cbegin(), brain->rules().rules().cend(),
        [](const Rule& r) { return r.threadID == QStringLiteral("t2"); });
    ASSERT_NE(moved, brain->rules().rules().cend());
    EXPECT_EQ(moved->bundleID, QStringLiteral("org.example.Editor"));

    // "tolm.new" starts a thread named after the window.
    v.tabFixer().move(entry, QStringLiteral("tolm.new"));
    settle();
    // The other threads are titled Budget and Garden, so only a newly started one can carry the
    // window's title.
    EXPECT_TRUE(std::any_of(store->threads().begin(), store->threads().end(),
        [](const WorkThread& w) { return w.title == QStringLiteral("notes.txt"); }));
}

} // namespace

TEST_F(HomeViewFixture, PagesMakeTheirModelsOwnedByThePageItem)
{
    makeAccount(false, false);
    HomeView::Actions hooks;
    int made = 0;
    hooks.pages[HomeView::reflect] = [&made](QObject* parent) {
        ++made;
        return new QObject(parent);
    };
    // Built by hand because makeView passes no page hooks.
    view = std::make_unique<HomeView>(t.rt(), HomeView::Stores{*brain, *store, *state, *layer, account.get()},
                                      std::move(hooks), HomeView::home);
    auto page = std::make_unique<QObject>();
    // A QPointer turns null when its object is deleted, which is how the last check sees the model
    // go.
    QPointer<QObject> model = view->makePage(HomeView::reflect, page.get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->parent(), page.get());
    EXPECT_EQ(view->makePage(HomeView::home, page.get()), nullptr);   // no page model
    EXPECT_EQ(view->makePage(7, page.get()), nullptr);                // no such tab
    EXPECT_EQ(view->makePage(HomeView::reflect, nullptr), nullptr);   // never unowned
    // Still 1 after the three refused calls: a null parent is turned down before the hook runs, so
    // no ownerless model is ever created.
    EXPECT_EQ(made, 1);
    page.reset(); // the model goes with its page
    EXPECT_TRUE(model.isNull());
}
