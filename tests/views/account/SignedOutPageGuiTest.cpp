// The signed-out page of the Home window, through the window's real QML: the sign-in
// panel in its bezel and the line under it, each at most 520 wide, the stack centred in
// a wide page column, and the line wrapping in a narrow one instead of being cut.
#include "GuiWindow.h"
#include "WaitingKeychain.h"
#include "backend/AccountStore.h"
#include "model/AppState.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"
#include "sorting/BrainFixture.h"
#include "views/account/AccountSettings.h"
#include "views/account/SignInPanel.h"
#include "views/home/HomeView.h"

using namespace vesk;
using namespace vesk::test;

namespace {

struct SignedOutPageGui : ::testing::Test, BrainFixture, GuiWindow {
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    FakeOpener opener;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AccountStore> account;
    std::unique_ptr<HomeView> view;

    SignedOutPageGui()
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        // A backend that is never reached: the store stays signed out.
        account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), secrets, random, web, computer},
            BackendConfig{QStringLiteral("https://backend.invalid"), QStringLiteral("key")});
        view = std::make_unique<HomeView>(t.rt(), HomeView::Stores{*brain, *store, *state, *layer, account.get()},
            HomeView::Actions{}, HomeView::settings);
        view->signInPanelMaker = [this](QObject* parent) -> QObject* {
            return new SignInPanel(*account, t.clock, opener, apps, parent);
        };
    }
    ~SignedOutPageGui() override
    {
        dropView();
        view.reset();
        account.reset();
    }

    QQuickItem* showWindow(int width)
    {
        GuiWindow::window.resize(width, 700);
        QQuickItem* r = makeView("HomeView {\n"
                                 "    id: home\n"
                                 "    width: " + QByteArray::number(width) + "; height: 700\n"
                                 "    signInPanel: Component { SignInPanel { model: home.model.makeSignInPanel(this) } }\n"
                                 "}",
            {{QStringLiteral("model"), QVariant::fromValue<QObject*>(view.get())}});
        QCoreApplication::processEvents();
        return r;
    }
};

} // namespace

TEST_F(SignedOutPageGui, TheLineAndThePanelAreAtMost520WideAndCentred)
{
    ASSERT_TRUE(view->showsSignedOutPage());
    for (const int width : {1260, 560}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(showWindow(width));
        QQuickItem* page = named(QStringLiteral("signedOutPage"));
        QQuickItem* line = named(QStringLiteral("signedOutLine"), page);
        ASSERT_TRUE(page && line);
        EXPECT_EQ(line->property("text").toString(), view->signedOutLine());
        EXPECT_FALSE(line->property("text").toString().isEmpty());
        QQuickItem* panel = field(QStringLiteral("Email"), page);
        ASSERT_TRUE(panel) << "no sign-in panel on the page";

        // The stack: 36 on each side, at most 520 wide, centred in what is left.
        const double room = page->width() - 72;
        const double stack = std::min(room, 520.0);
        EXPECT_DOUBLE_EQ(line->width(), stack);
        EXPECT_DOUBLE_EQ(line->mapToItem(page, QPointF(0, 0)).x(), 36 + (room - stack) / 2);
        QQuickItem* bezel = named(QStringLiteral("signedOutBezel"), page);
        ASSERT_TRUE(bezel);
        EXPECT_DOUBLE_EQ(bezel->width(), stack) << "the panel's bezel";
        EXPECT_NEAR(line->mapToItem(page, QPointF(0, 0)).y() - bezel->mapToItem(page, QPointF(0, bezel->height())).y(), 16.0, 0.5);

        // The address field is at most 360 wide and starts where the heading above it does.
        QQuickItem* heading = nullptr;
        for (QList<QQuickItem*> todo{page}; !todo.isEmpty() && !heading;) {
            QQuickItem* item = todo.takeFirst();
            if (item->isVisible() && item->inherits("QQuickText")
                && item->property("text").toString() == QLatin1String("Sign in to Vesk"))
                heading = item;
            todo.append(item->childItems());
        }
        QQuickItem* frame = named(QStringLiteral("emailFrame"), page);
        ASSERT_TRUE(heading && frame);
        EXPECT_LE(frame->width(), 360);
        EXPECT_DOUBLE_EQ(frame->mapToItem(page, QPointF(0, 0)).x(), heading->mapToItem(page, QPointF(0, 0)).x());

        // Nothing of the line is cut: it wraps onto as many lines as it needs.
        EXPECT_FALSE(line->property("truncated").toBool());
        EXPECT_GE(line->height(), line->property("contentHeight").toDouble());
        EXPECT_LE(line->property("contentWidth").toDouble(), line->width() + 0.5);
    }
}

TEST_F(SignedOutPageGui, AVeryNarrowColumnWrapsTheLine)
{
    ASSERT_TRUE(showWindow(560));
    QQuickItem* page = named(QStringLiteral("signedOutPage"));
    QQuickItem* line = named(QStringLiteral("signedOutLine"), page);
    ASSERT_TRUE(page && line);
    // Narrower than the sentence: it goes onto a second line.
    page->setWidth(72 + 160);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(line->width(), 160.0);
    EXPECT_GT(line->property("lineCount").toInt(), 1);
    EXPECT_FALSE(line->property("truncated").toBool());
    EXPECT_GE(line->height(), line->property("contentHeight").toDouble());
}

// Signed out, the settings tab shows the signed-out page's sign-in panel and, lower down
// and out of view, the account page's own. The keyboard goes to the one on screen, and
// what the user types lands there; the page is not scrolled to the other.
TEST_F(SignedOutPageGui, TheKeyboardGoesToThePanelOnScreenNotToTheOneBelow)
{
    AccountSettings page(AccountSettings::Services{*account, *state, t.clock, opener, apps, {}, {},
                             [this] { return view->settingsSignInTakesKeyboard(); }},
        false);
    // The user comes to the settings from another tab, as in the program.
    view->selectTab(HomeView::home);
    GuiWindow::window.resize(1000, 700);
    ASSERT_TRUE(makeView("HomeView {\n"
                         "    id: home\n"
                         "    property var accountPage\n"
                         "    width: 1000; height: 700\n"
                         "    signInPanel: Component { SignInPanel { model: home.model.makeSignInPanel(this) } }\n"
                         "    Component { id: blank; Item {} }\n"
                         "    Component { id: accountTab; AccountSettings { model: home.accountPage } }\n"
                         "    pages: [blank, blank, blank, blank, accountTab]\n"
                         "}",
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(view.get())},
         {QStringLiteral("accountPage"), QVariant::fromValue<QObject*>(&page)}}));
    view->selectTab(HomeView::settings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("signedOutPage")); }, 30000));
    QQuickItem* onScreen = field(QStringLiteral("Email"), named(QStringLiteral("signedOutPage")));
    QQuickItem* below = field(QStringLiteral("Email"), named(QStringLiteral("page")));
    ASSERT_TRUE(onScreen && below) << "two sign-in panels";
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen->hasActiveFocus(); }, 30000));
    // Both panels asked on the same turn; let every queued request run before typing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(below->hasActiveFocus());

    type(QStringLiteral("sam@example.com"));
    EXPECT_EQ(onScreen->property("text").toString(), QStringLiteral("sam@example.com"));
    EXPECT_EQ(below->property("text").toString(), QString());
    EXPECT_EQ(page.signIn()->email(), QString());
    const QQuickItem* scroller = first([](QQuickItem* i) { return i->inherits("QQuickFlickable"); });
    ASSERT_TRUE(scroller);
    EXPECT_EQ(scroller->property("contentY").toReal(), 0.0) << "the page scrolled to the panel below";
    // The other keys still reach the field on screen.
    key(Qt::Key_Backspace);
    EXPECT_EQ(onScreen->property("text").toString(), QStringLiteral("sam@example.co"));
    EXPECT_TRUE(onScreen->hasActiveFocus());
    dropView(); // before the page's model goes
}

// While the keyring has not told whether a sign-in is kept, the sentence that says so
// stands at the top of the signed-out page, above its panel, in the first screen the
// user sees; the account page further down does not say it a second time.
TEST_F(SignedOutPageGui, TheKeyringSentenceStandsAboveThePanelOnScreen)
{
    WaitingKeychain waiting(secrets);
    dropView();
    view.reset();
    account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), waiting, random, web, computer},
        BackendConfig{QStringLiteral("https://backend.invalid"), QStringLiteral("key")});
    account->start();
    view = std::make_unique<HomeView>(t.rt(), HomeView::Stores{*brain, *store, *state, *layer, account.get()},
        HomeView::Actions{}, HomeView::settings);
    view->signInPanelMaker = [this](QObject* parent) -> QObject* {
        return new SignInPanel(*account, t.clock, opener, apps, parent);
    };
    ASSERT_TRUE(account->keyringWaiting());
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->keyringLine().startsWith(QStringLiteral("Vesk can't read your sign-in from the keyring yet")))
        << view->keyringLine().toStdString();
    AccountSettings lower(AccountSettings::Services{*account, *state, t.clock, opener, apps, {}, {}, {},
                              [this] { return view->showsSignedOutPage(); }},
        false);
    EXPECT_EQ(lower.keyringText(), QString()) << "said once, at the top";

    ASSERT_TRUE(showWindow(1000));
    QQuickItem* page = named(QStringLiteral("signedOutPage"));
    QQuickItem* sentence = named(QStringLiteral("signedOutKeyringLine"), page);
    QQuickItem* bezel = named(QStringLiteral("signedOutBezel"), page);
    ASSERT_TRUE(page && sentence && bezel);
    EXPECT_TRUE(sentence->isVisible());
    const QRectF at = sentence->mapRectToScene(QRectF(0, 0, sentence->width(), sentence->height()));
    EXPECT_LT(at.bottom(), bezel->mapToScene(QPointF(0, 0)).y()) << "above the panel";
    EXPECT_LT(at.bottom(), 700) << "in the first screen";

    // The keyring answers: the sentence goes.
    waiting.answer(SecretStore::Lookup::none);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !account->keyringWaiting(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sentence->isVisible(); }, 10000));
    dropView();
    view.reset();
    account.reset();
}

// Signed out in a low window (as after "Sign out of this computer" by key, the account
// page far down): the address field takes the keyboard, and the page shows it with the
// keyring sentence and the heading "Sign in to Vesk" above it, not scrolled past them.
TEST_F(SignedOutPageGui, TheFieldThatTakesTheKeyboardShowsWithTheHeadingAboveIt)
{
    WaitingKeychain waiting(secrets);
    dropView();
    view.reset();
    account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), waiting, random, web, computer},
        BackendConfig{QStringLiteral("https://backend.invalid"), QStringLiteral("key")});
    account->start();
    view = std::make_unique<HomeView>(t.rt(), HomeView::Stores{*brain, *store, *state, *layer, account.get()},
        HomeView::Actions{}, HomeView::settings);
    view->signInPanelMaker = [this](QObject* parent) -> QObject* {
        return new SignInPanel(*account, t.clock, opener, apps, parent);
    };
    QCoreApplication::processEvents();
    GuiWindow::window.resize(1000, 600);
    ASSERT_TRUE(makeView("HomeView {\n"
                         "    id: home\n"
                         "    width: 1000; height: 600\n"
                         "    signInPanel: Component { SignInPanel { model: home.model.makeSignInPanel(this) } }\n"
                         "    Component { id: tall; Item { implicitHeight: 3000 } }\n"
                         "    pages: [tall, tall, tall, tall, tall]\n"
                         "}",
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(view.get())}}));
    QQuickItem* page = named(QStringLiteral("signedOutPage"));
    ASSERT_TRUE(page);
    QQuickItem* email = field(QStringLiteral("Email"), page);
    ASSERT_TRUE(email);
    ASSERT_TRUE(QTest::qWaitFor([&] { return email->hasActiveFocus(); }, 30000)) << "the address field";
    // The page stood far down (the account section of the settings) when the panel came
    // at its top and its field took the keyboard.
    QQuickItem* scroller = named(QStringLiteral("pageScroller"));
    ASSERT_TRUE(scroller);
    QQuickItem* elsewhere = named(QStringLiteral("tabRow0"));
    ASSERT_TRUE(elsewhere);
    elsewhere->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_FALSE(email->hasActiveFocus());
    scroller->setProperty("contentY", 2000);
    email->forceActiveFocus(Qt::OtherFocusReason);
    QQuickItem* heading = first([](QQuickItem* i) {
        return i->inherits("QQuickText") && i->property("text").toString() == QLatin1String("Sign in to Vesk");
    }, page);
    QQuickItem* sentence = named(QStringLiteral("signedOutKeyringLine"), page);
    ASSERT_TRUE(heading && sentence && sentence->isVisible());
    const auto inView = [](QQuickItem* item) {
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return at.top() >= -0.5 && at.bottom() <= 600.5;
    };
    // Once the page has followed the field.
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(email) && inView(heading) && inView(sentence); }, 5000));
    EXPECT_TRUE(inView(email)) << "the field";
    EXPECT_TRUE(inView(heading)) << "the heading";
    EXPECT_TRUE(inView(sentence)) << "the keyring sentence";
    dropView();
    view.reset();
    account.reset();
}
