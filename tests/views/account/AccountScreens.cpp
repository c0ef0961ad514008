// Renders the account views under an X server in their main states, in light, dark and
// dark high contrast, to <folder>/account/<view>-<state>-<theme>.png, against an
// account store over the loopback stand-in of the backend, and checks them with the
// screen checks: width, height within bounds, not empty, the program's fonts in plain
// text, no text cut that should fit.
//
// usage: account_screens <output folder>
#include "BackendStandin.h"
#include "backend/AccountStore.h"
#include "backend/EphemeralNetwork.h"
#include "model/AppState.h"
#include "model/Runtime.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeEnvironment.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"
#include "views/account/AccountSettings.h"
#include "views/account/AccountTypes.h"
#include "views/account/EmailChangePanel.h"
#include "views/account/SignInPanel.h"
#include "views/account/YoureInPanel.h"
#include "views/ViewTypes.h"
#include "support/visual/ScreenRender.h"

#include <QCoroTask>
#include <QQuickItem>

#include <chrono>
#include <functional>
#include <thread>

using namespace vesk;
using namespace vesk::screens;

namespace {

// A keyring that never answers a read (a stopped Secret Service); it lives as long as
// the program, as the thread waiting on it does.
struct SilentKeychain final : vesk::SecretStore {
    std::optional<QByteArray> read(const QString&, const QString&) override { return std::nullopt; }
    bool write(const QString&, const QString&, const QByteArray&) override { return false; }
    bool remove(const QString&, const QString&) override { return false; }
    // Tells the caller that a call may block, which lookup does without end; the other calls here
    // return at once.
    bool callsMayWait() const override { return true; }
    Reading lookup(const QString&, const QString&) override
    {
        // Any return value would count as an answer, so the loop has no way out and the calling
        // thread stays here.
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
};

} // namespace

namespace {

// One picture to take. The entries are collected while main sets up the states and are drawn at
// the end, so the model has to stay alive, and in the state to be shown, until then.
struct Screen {
    QString name;
    QByteArray qml;
    // Not owned by the struct. The QML text reaches it as page.m.
    QObject* model = nullptr;
    int width = 460;
    int minHeight = 10;
    int maxHeight = 700;
    // An extra check for this screen, given the root item and the label used in messages. It may
    // be left empty.
    std::function<void(QQuickItem*, const QString&)> check;
};

void render(ScreenProgram& program, const Screen& s, const Theme3& t)
{
    // The theme has to be set before rendering, as the background colour passed below is read from
    // the current theme.
    program.setTheme(t);
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);
    const Rendered r = renderItem(program,
        {pageSource(s.qml, s.width, "windowBackground", 20, "import QtQuick\nimport Vesk.Design\nimport Vesk.Account\n"),
            QStringLiteral("AccountScreen.qml")},
        {{QStringLiteral("m"), QVariant::fromValue(s.model)}}, program.theme().windowBackground(), s.width, where);
    // Without a rendered root there is nothing to check. Returning here skips the checks for this
    // theme, and the loop in main goes on with the next.
    if (!r)
        return;
    checkRendered(r, s.width, where, s.minHeight, s.maxHeight);
    checkTexts(r.root.get(), where);
    checkNothingCut(r.root.get(), where);
    // Calling an empty std::function would throw, and most screens leave it unset.
    if (s.check)
        s.check(r.root.get(), where);
}

// Blocks until the coroutine is done while an event loop keeps running, so network replies and
// timers still arrive. This lets main, which is no coroutine, run the steps of a state strictly in
// order.
template <class T>
T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "account_screens", QStringLiteral("account"));
    // A value ends the run before any server or store exists. Zero counts as a value too, so a
    // successful early end also returns here.
    if (program.exitCode)
        return *program.exitCode;
    // The QML pages import Vesk.Account, so its types must be registered before the first page is
    // loaded.
    registerAccountTypes();

    // The backend, and one store per state that needs its own.
    standin::BackendStandin server;
    server.start();
    FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(15, 0)));
    // The server has its own time and does not follow the fake clock. It has to be set again
    // whenever the clock is moved, as is done after the advance below.
    server.setNow(clock.now().toSecsSinceEpoch());
    FakeEnvironment env;
    // Data and settings both go under the program's temporary folder. The variable is filled in
    // before Runtime is built from this environment.
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), program.temp.filePath(QStringLiteral("data")));
    Runtime runtime(clock, env, program.temp.filePath(QStringLiteral("settings")));
    AppState state(runtime);
    // Shared by the stores that newStore makes. The two keyring states further down bring a secret
    // store of their own.
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    computer.name = QStringLiteral("Sam's Laptop");
    FakeOpener opener;
    const BackendConfig config{QString::fromStdString(server.baseAddress()),
                               QString::fromLatin1(standin::BackendStandin::kPublishableKey)};
    // Held by pointer, so the references handed out by newStore stay valid when the vector grows.
    std::vector<std::unique_ptr<AccountStore>> stores;
    const auto newStore = [&]() -> AccountStore& {
        stores.push_back(std::make_unique<AccountStore>(
            AccountStore::Services{runtime, secrets, random, web, computer, nullptr}, config));
        return *stores.back();
    };
    // Waits for the store's background work, at most about two seconds (200 times 10 ms). It
    // returns in either case and does not report work that is still running.
    const auto settle = [&](AccountStore& store) {
        for (int i = 0; i < 200 && store.runningTasks() > 0; ++i)
            QTest::qWait(10);
    };
    // A store signed in as the address, with its Macs loaded.
    const auto signedIn = [&](const std::string& email) -> AccountStore& {
        // The order matters: lastCode has a code to give only once sendCode has finished.
        // Verifying can leave further tasks running, so settle lets them end before the store is
        // used.
        AccountStore& store = newStore();
        wait(store.sendCode(QString::fromStdString(email)));
        wait(store.verifyCode(QString::fromStdString(*server.lastCode(email))));
        settle(store);
        return store;
    };
    // The pages are not deleted by hand, since the render loop at the end still uses them. Several
    // pages may share one store and yet each show a different step.
    const auto page = [&](AccountStore& store, bool wide) {
        return new AccountSettings(
            AccountSettings::Services{store, state, clock, opener, program.apps, {}, {}}, wide, &program.app);
    };

    QList<Screen> screens;
    const QByteArray signInQml = "SignInPanel { width: parent.width; model: page.m }";

    // The e-mail step: empty; with a typo and a problem.
    {
        AccountStore& store = newStore();
        screens.append({QStringLiteral("signin-email"), signInQml,
                           new SignInPanel(store, clock, opener, program.apps, &program.app), 460,
                        200, 420, {}});
        // A second store, so that the refused send shows in this panel and the empty one above
        // stays without a problem.
        AccountStore& typo = newStore();
        auto* panel = new SignInPanel(typo, clock, opener, program.apps, &program.app);
        panel->setEmail(QStringLiteral("sam@gmial.com"));
        // The fault must be in place before the send. Status 429 means too many requests, so the
        // panel stays on the e-mail step and shows the problem beside the suggestion for the
        // mistyped domain.
        server.addFault({"POST", "/auth/v1/otp", 429, ""});
        wait(typo.sendCode(QStringLiteral("sam@gmial.com")));
        screens.append({QStringLiteral("signin-email-typo"), signInQml, panel, 460, 200, 480, {}});
    }
    // The code step, with the no-email hint and the inbox help open; an address that
    // looks like markup shows as typed.
    const QString markup = QStringLiteral("<b>sam</b>@example.com");
    {
        AccountStore& store = newStore();
        wait(store.sendCode(markup));
        auto* panel = new SignInPanel(store, clock, opener, program.apps, &program.app);
        panel->toggleInbox();
        screens.append({QStringLiteral("signin-code-help"), signInQml, panel, 460, 300, 700,
                        [markup](QQuickItem* root, const QString& where) {
                            expect(showsText(root, markup), where + QStringLiteral(": the address is not shown literally"));
                        }});
        AccountStore& wrong = newStore();
        wait(wrong.sendCode(QStringLiteral("sam@gmail.com")));
        auto* tried = new SignInPanel(wrong, clock, opener, program.apps, &program.app);
        // Six digits make a full code, so this change is enough to start the check, without a
        // further call.
        tried->codeChanged(QStringLiteral("000000"));
        settle(wrong);
        // The panel counts its own work apart from the store's, so both must come to rest before
        // the refusal can be seen.
        for (int i = 0; i < 100 && tried->running() > 0; ++i)
            QTest::qWait(10);
        screens.append({QStringLiteral("signin-code-wrong"), signInQml, tried, 460, 300, 600, {}});
    }
    // The panels above read this clock when they are drawn at the end, not when they are made.
    // Moving it now is what brings the code step past the wait for the no-email hint.
    clock.advance(40);
    server.setNow(clock.now().toSecsSinceEpoch());

    // The signed-in panel of the setup.
    AccountStore& sam = signedIn("sam@example.com");
    {
        // The preferences are copied, changed and set back. The state is shared, so the first name
        // also holds for the account pages made later.
        Preferences p = state.prefs();
        p.firstName = QStringLiteral("Sam");
        state.setPrefs(p);
        screens.append({QStringLiteral("youre-in"), "YoureInPanel { width: parent.width; model: page.m }",
                        new YoureInPanel(sam, state, &program.app), 460, 100, 260, {}});
    }

    // The account page with three Macs, wide with the sign-out confirmation, narrow.
    {
        const std::string uid = sam.session()->userID.toStdString();
        const int64_t now = clock.now().toSecsSinceEpoch();
        server.putMacRow({uid, "B2F0C3A1-0000-4000-8000-000000000002", "Studio iMac", now - 86400 * 40,
                          now - 3 * 3600, std::nullopt});
        server.putMacRow({uid, "B2F0C3A1-0000-4000-8000-000000000003", "Old MacBook Air", now - 86400 * 200,
                          now - 86400 * 12, std::nullopt});
        // The rows were put straight into the server, so the store does not know them until it
        // loads the account again.
        wait(sam.loadAccount());
        auto* wide = page(sam, true);
        // Asking opens the confirmation and does not sign out, so the same store can serve the
        // other pages in this block.
        wide->askSignOut();
        screens.append({QStringLiteral("account-wide-confirm"), "AccountSettings { width: parent.width; model: page.m }",
                        wide, 720, 400, 900, {}});
        auto* narrow = page(sam, false);
        narrow->askSignOutEverywhere();
        screens.append({QStringLiteral("account-narrow-confirm"), "AccountSettings { width: parent.width; model: page.m }",
                        narrow, 460, 400, 900, {}});
        // The list is drawn alone here, but takes the same page model as the whole account page.
        auto* all = page(sam, true);
        all->askSignOutEverywhere();
        screens.append({QStringLiteral("macs-all-confirm"),
                        "MacsList { width: parent.width; model: page.m }", all, 560, 150, 400, {}});

        // The e-mail change, both steps, inside the card.
        auto* change = page(sam, true);
        change->changeEmail();
        // The change has to be opened before its address can be set. The mistyped domain brings up
        // a suggestion, and as nothing is sent, the page stays at the first step.
        change->emailChange()->setAddress(QStringLiteral("sam@hotmial.com"));
        screens.append({QStringLiteral("account-email-step1"), "AccountSettings { width: parent.width; model: page.m }",
                        change, 600, 400, 1000, {}});
    }
    // A separate account, because the request below moves the store on to the second step, while
    // the page over sam's store must remain at the first.
    AccountStore& kim = signedIn("kim@example.com");
    {
        auto* change = page(kim, true);
        change->changeEmail();
        wait(kim.changeEmail(QStringLiteral("kim.new@example.com")));
        screens.append({QStringLiteral("account-email-step2"), "AccountSettings { width: parent.width; model: page.m }",
                        change, 600, 400, 1000, {}});
    }
    // The signed-out face, after the server did not confirm signing out everywhere.
    AccountStore& leaving = signedIn("out@example.com");
    {
        auto* refused = page(leaving, true);
        // The next sign-out request gets a server error, so this must come before the call.
        server.addFault({"POST", "/auth/v1/logout", 500, ""});
        // The call returns before the request is answered, so the loop below waits on the page's
        // own count of running work, for up to about two seconds.
        refused->signOutEverywhere();
        for (int i = 0; i < 200 && refused->running() > 0; ++i)
            QTest::qWait(10);
        expect(!refused->everywhereRefusedText().isEmpty(), QStringLiteral("the refused sign-out says nothing"));
        screens.append({QStringLiteral("account-signed-out-refused"),
                        "AccountSettings { width: parent.width; model: page.m }", refused, 560, 200, 700, {}});
    }
    // The signed-out face while the keyring has not answered (it never does here).
    {
        static SilentKeychain silent;
        stores.push_back(std::make_unique<AccountStore>(
            AccountStore::Services{runtime, silent, random, web, computer, nullptr}, config));
        AccountStore& waiting = *stores.back();
        // There is no settle after this: the read of the keyring does not end, so waiting would
        // just use up its two seconds.
        waiting.start();
        auto* locked = page(waiting, true);
        expect(!locked->keyringText().isEmpty(), QStringLiteral("the keyring line says nothing"));
        screens.append({QStringLiteral("account-signed-out-keyring"),
                        "AccountSettings { width: parent.width; model: page.m }", locked, 560, 200, 700, {}});
    }
    // The signed-in page when the keychain did not keep the sign-in.
    {
        // It lives as long as the store made over it, to the end of the program.
        static MemorySecretStore refusing;
        // Set before the sign-in, so the server accepts the code but the session cannot be stored.
        // The page is then signed in and has to say that the sign-in was not kept.
        refusing.failWrites = true;
        stores.push_back(std::make_unique<AccountStore>(
            AccountStore::Services{runtime, refusing, random, web, computer, nullptr}, config));
        AccountStore& store = *stores.back();
        wait(store.sendCode(QStringLiteral("kim@example.com")));
        // An earlier code for this address was used by the first kim store, so the code is read
        // after the new send.
        wait(store.verifyCode(QString::fromStdString(*server.lastCode("kim@example.com"))));
        settle(store);
        auto* notKept = page(store, true);
        expect(notKept->keyringText().contains(QStringLiteral("didn't keep")),
               QStringLiteral("the page does not say the keyring refused the sign-in"));
        screens.append({QStringLiteral("account-signed-in-not-kept"),
                        "AccountSettings { width: parent.width; model: page.m }", notKept, 560, 300, 900, {}});
    }
    // The deletion steps and the deleted page.
    AccountStore& lee = signedIn("lee@example.com");
    {
        auto* explain = page(lee, true);
        explain->startDeleting();
        screens.append({QStringLiteral("delete-explain"), "DeleteSteps { width: parent.width; model: page.m }", explain,
                        520, 100, 400, {}});
        // A second page over the same store: the deletion step belongs to the page, so the one
        // above stays at the explanation while this one goes on.
        auto* code = page(lee, true);
        code->startDeleting();
        code->continueDeleting();
        settle(lee);
        for (int i = 0; i < 100 && code->running() > 0; ++i)
            QTest::qWait(10);
        // A wrong but full code is tried first, so that the page goes through a refused deletion.
        code->deleteCodeChanged(QStringLiteral("000000"));
        code->deleteAccount();
        for (int i = 0; i < 100 && code->running() > 0; ++i)
            QTest::qWait(10);
        // Leaves five of the six digits in the field, so the picture shows an incomplete code.
        code->deleteCodeChanged(QStringLiteral("12345"));
        screens.append({QStringLiteral("delete-code"), "DeleteSteps { width: parent.width; model: page.m }", code, 520,
                        100, 500, {}});
    }
    // This account is really deleted on the test server, so it is not shared with any other
    // screen.
    AccountStore& gone = signedIn("gone@example.com");
    {
        auto* deleted = page(gone, true);
        deleted->startDeleting();
        deleted->continueDeleting();
        for (int i = 0; i < 100 && deleted->running() > 0; ++i)
            QTest::qWait(10);
        // Read after the wait above, so that it is the code sent for the deletion and not the one
        // used to sign in.
        deleted->deleteCodeChanged(QString::fromStdString(*server.lastCode("gone@example.com")));
        deleted->deleteAccount();
        for (int i = 0; i < 200 && deleted->running() > 0; ++i)
            QTest::qWait(10);
        // Checked here, before drawing, so a deletion that stopped halfway is reported as such and
        // not just as a wrong picture.
        expect(deleted->face() == u"deleted", QStringLiteral("the deletion did not finish"));
        screens.append({QStringLiteral("account-deleted"), "AccountSettings { width: parent.width; model: page.m }",
                        deleted, 600, 100, 400, {}});
    }

    // Drawing comes last, after all states are set up. A later step that changes a shared store,
    // the clock or the preferences therefore also shows in screens listed earlier.
    for (const Screen& s : screens)
        for (const Theme3& t : kThemes)
            render(program, s, t);

    return program.finish();
}
