// Renders the Home window's frame under an X server: the window at its breakpoint
// widths with each tab selected (the pages themselves are empty here), the status and
// undo lines, the update pill and the signed-out page, in light, dark and dark high
// contrast, to <folder>/home/<state>-<theme>.png, and checks them mechanically: the
// sidebar's width, the page margins, the intended fonts and no text cut.
//
// usage: home_screens <output folder>
#include "backend/AccountStore.h"
#include "backend/AuthClient.h"
#include "backend/ClaudeClient.h"
#include "model/AppState.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"
#include "sorting/BrainFixture.h"
#include "views/account/AccountTypes.h"
#include "views/account/FeedbackLink.h"
#include "views/account/SignInPanel.h"
#include "views/home/HomeView.h"
#include "views/threads/ViewEnvironment.h"
#include "views/ViewTypes.h"
#include "support/visual/ScreenRender.h"

#include <QQuickItem>

#include <functional>
#include <memory>

using namespace vesk;
using namespace vesk::screens;
using namespace vesk::test;

namespace {

// The stores of one run, signed out or in, with the window's root model over them.
struct Run : BrainFixture {
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AccountStore> account;
    std::unique_ptr<HomeView> view;
    FakeOpener opener;
    FakeAppCatalog catalog;
    std::unique_ptr<FeedbackLink> feedback;

    Run(bool signedIn, int tab)
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        Preferences prefs = state->prefs();
        prefs.firstName = QStringLiteral("Sam");
        state->setPrefs(prefs);
        if (signedIn)
            AuthClient::saveSession(t.rt(), secrets,
                AuthSession{QStringLiteral("access"), QStringLiteral("refresh"), t.clock.now().addSecs(3600),
                    QStringLiteral("u1"), QStringLiteral("sam.keller@example.com")});
        account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), secrets, random, web, computer},
            BackendConfig{QStringLiteral("https://backend.invalid"), QStringLiteral("key")});
        // The panel comes through the root model, a fresh one for each showing, as in
        // the Home window.
        view = std::make_unique<HomeView>(t.rt(), HomeView::Stores{*brain, *store, *state, *layer, account.get()},
            HomeView::Actions{}, tab);
        view->signInPanelMaker = [this](QObject* parent) -> QObject* {
            return new SignInPanel(*account, t.clock, opener, catalog, parent);
        };
        feedback.reset(FeedbackLink::make(
            QUrl(QStringLiteral("mailto:help@example.org?subject=Vesk%20beta%20feedback%200.1.0")), opener));
    }
    ~Run()
    {
        view.reset();
        feedback.reset();
        account.reset();
        settle();
    }
};

struct Screen {
    QString name;
    int width;
    int height;
    bool signedIn = true;
    int tab = HomeView::home;
    std::function<void(Run&)> prepare;
};

void render(ScreenProgram& program, const Screen& s, const Theme3& t)
{
    program.setTheme(t);
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);

    Run run(s.signedIn, s.tab);
    if (s.prepare)
        s.prepare(run);
    BrainFixture::settle();
    run.view->refresh();

    // The host fills the slots for the sign-in panel and the feedback link, as the Home
    // window does.
    const Rendered r = renderItem(program,
        {"import QtQuick\nimport Vesk.Views\nimport Vesk.Account\n"
         "HomeView { id: home; property var feedback\n"
         "signInPanel: Component { SignInPanel { model: home.model.makeSignInPanel(this) } }\n"
         "feedbackLink: Component { FeedbackLink { model: home.feedback } } }",
            QStringLiteral("HomeScreen.qml")},
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(run.view.get())},
            {QStringLiteral("feedback"), QVariant::fromValue<QObject*>(run.feedback.get())}},
        Qt::white, s.width, where, s.height,
        [&run](QQuickWindow& window) { ViewEnvironment::of(window).setTabFixer(&run.view->tabFixer()); });
    if (!r)
        return;
    QQuickItem* root = r.root.get();
    checkRendered(r, s.width, where);
    checkTexts(root, where);

    const HomeLayout layout = HomeLayout::forWidth(s.width);
    QQuickItem* link = findItem(root, QStringLiteral("feedbackLink"));
    expect((link && reallyVisible(link)) == !layout.narrow,
        where + QStringLiteral(": the feedback link shows exactly when the window is not narrow"));
    if (run.view->showsSignedOutPage()) {
        QQuickItem* page = findItem(root, QStringLiteral("signedOutPage"));
        expect(page && showsText(page, QStringLiteral("Sign in to Vesk")),
            where + QStringLiteral(": the signed-out page has no sign-in panel"));
    }
    if (auto* sidebar = root->findChild<QQuickItem*>(QStringLiteral("sidebar")))
        expectNear(sidebar->width(), layout.sidebarWidth, 0.5, where + QStringLiteral(": sidebar width"));
    else
        fail(where + QStringLiteral(": no sidebar"));
    if (auto* stack = root->findChild<QQuickItem*>(QStringLiteral("pageStack"))) {
        const double left = stack->mapToItem(root, QPointF(0, 0)).x() - layout.sidebarWidth - 1;
        expectNear(left, layout.sideMargin, 0.5, where + QStringLiteral(": page margin"));
        expect(stack->width() + 2 * layout.sideMargin <= HomeLayout::maxPageWidth + 0.5,
            where + QStringLiteral(": page wider than its maximum"));
    } else {
        fail(where + QStringLiteral(": no page stack"));
    }
    // Nothing that should fit is cut (in a narrow column a tab label may be, once it
    // has shrunk as far as it may).
    checkNothingCut(root, where, [&layout](QQuickItem* item) {
        return layout.narrow && item->objectName() == QStringLiteral("tabLabel");
    });
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "home_screens", QStringLiteral("home"));
    if (program.exitCode)
        return *program.exitCode;
    registerAccountTypes();

    const auto pausedSinceYesterday = [](Run& r) {
        r.t.clock.advance(-86400);
        r.brain->pause(false);
        r.t.clock.advance(86400);
    };
    const std::vector<Screen> screens = {
        {QStringLiteral("window-560-home-signedout"), 560, 460, false, HomeView::home, {}},
        {QStringLiteral("window-759-reflect-paused"), 759, 560, true, HomeView::reflect,
            [&](Run& r) {
                pausedSinceYesterday(r);
                r.view->setUpdates({true, HomeSidebar::PillKind::ready, QStringLiteral("0.1.1")});
            }},
        {QStringLiteral("window-900-sees-noaccess"), 900, 600, true, HomeView::sees,
            [](Run& r) {
                r.t.env.vars.insert(QStringLiteral("TOLM_SHOW_NO_ACCESS"), QStringLiteral("1"));
                r.window.trusted = false;
                r.layer->tick();
            }},
        {QStringLiteral("window-1040-privacy-undo"), 1040, 640, true, HomeView::privacy,
            [](Run& r) {
                r.brain->offerUndo(QStringLiteral("Quarterly plan is closed."), [] {});
                r.view->setUpdates({true, HomeSidebar::PillKind::available, QStringLiteral("0.2.0")});
            }},
        {QStringLiteral("window-1260-settings"), 1260, 700, true, HomeView::settings, {}},
        {QStringLiteral("window-1260-home-offhours"), 1260, 700, true, HomeView::home,
            [](Run& r) { r.layer->setOffHours(true); }},
        // A pause since this morning: its label on one line beside the switch.
        {QStringLiteral("window-1040-reflect-paused-today"), 1040, 560, true, HomeView::reflect,
            [](Run& r) {
                r.brain->pause(false);
                r.t.clock.advance(600);
            }},
        // A pause since another day names its weekday: still one line.
        {QStringLiteral("window-1040-reflect-paused-weekday"), 1040, 560, true, HomeView::reflect,
            [&](Run& r) { pausedSinceYesterday(r); }},
        {QStringLiteral("signedout-560-settings"), 560, 460, false, HomeView::settings, {}},
        {QStringLiteral("signedout-1260-settings"), 1260, 700, false, HomeView::settings, {}},
        // The keyring refused to forget the sign-in: said at the top of the page.
        {QStringLiteral("signedout-1260-settings-keyring"), 1260, 700, false, HomeView::settings,
            [](Run& r) {
                r.secrets.failRemoves = true;
                r.account->signOutLocally();
            }},
    };
    const Theme3 themes[] = {{"light", false, false}, {"dark", true, false}, {"darkhc", true, true}};
    for (const Screen& s : screens)
        for (const Theme3& t : themes)
            render(program, s, t);
    return program.finish();
}
