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
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "platform/fake/FakeEnvironment.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"
#include "shell/design/FontSet.h"
#include "shell/design/Theme.h"
#include "views/account/AccountSettings.h"
#include "views/account/AccountTypes.h"
#include "views/account/EmailChangePanel.h"
#include "views/account/SignInPanel.h"
#include "views/account/YoureInPanel.h"
#include "views/threads/ViewTypes.h"
#include "../../shell/visual/ScreenChecks.h"

#include <QApplication>
#include <QCoroTask>
#include <QCursor>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

using namespace vesk;
using namespace vesk::screens;

namespace {

struct Theme3 {
    const char* name;
    bool dark;
    bool highContrast;
};

struct Screen {
    QString name;
    QByteArray qml;
    QObject* model = nullptr;
    int width = 460;
    int minHeight = 10;
    int maxHeight = 700;
    std::function<void(QQuickItem*, const QString&)> check;
};

void checkNothingCut(QQuickItem* root, const QString& where)
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        todo.append(item->childItems());
        if (item->isVisible() && item->inherits("QQuickText") && item->property("truncated").toBool())
            fail(QStringLiteral("%1: text \"%2\" is cut").arg(where, item->property("text").toString()));
    }
}

// A visible text item that shows exactly this text.
bool showsText(QQuickItem* root, const QString& text)
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        todo.append(item->childItems());
        if (item->isVisible() && item->inherits("QQuickText") && item->property("text").toString() == text)
            return true;
    }
    return false;
}

void render(const Screen& s, const Theme3& t, QQmlEngine& engine, FakeDesktopSettings& settings, vesk::Theme& theme,
            const QDir& out)
{
    settings.dark = t.dark;
    settings.highContrast = t.highContrast;
    settings.moreContrast = t.highContrast;
    settings.announceChange();
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);

    QQuickWindow view;
    view.setColor(theme.windowBackground());
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vesk.Design\nimport Vesk.Account\n"
                      "Rectangle { id: page; property var m; color: Design.windowBackground; width: "
                          + QByteArray::number(s.width)
                          + "; implicitHeight: body.implicitHeight + 40\n"
                            "Item { id: body; x: 20; y: 20; width: page.width - 40; implicitHeight: childrenRect.height\n"
                          + s.qml + "\n} }",
                      QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/AccountScreen.qml")));
    auto* root = qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("m"), QVariant::fromValue(s.model)}}));
    if (!root) {
        fail(where + QStringLiteral(": did not load: ") + component.errorString());
        return;
    }
    std::unique_ptr<QQuickItem> owned(root);
    root->setParentItem(view.contentItem());
    root->setHeight(root->implicitHeight());
    view.setGeometry(20, 20, s.width, int(std::ceil(root->height())));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        fail(where + QStringLiteral(": never shown"));
        return;
    }
    grab(view);
    root->setHeight(root->implicitHeight());
    view.setGeometry(20, 20, s.width, int(std::ceil(root->height())));
    const QImage image = grab(view);
    image.save(out.filePath(where + QStringLiteral(".png")));
    expect(hasContent(image), where + QStringLiteral(" is empty"));
    expect(image.width() == int(s.width * view.devicePixelRatio()),
           QStringLiteral("%1: width %2, expected %3").arg(where).arg(image.width()).arg(s.width));
    const double h = root->height();
    expect(h >= s.minHeight && h <= s.maxHeight,
           QStringLiteral("%1: height %2 outside %3..%4").arg(where).arg(h).arg(s.minHeight).arg(s.maxHeight));
    checkTexts(root, where);
    checkNothingCut(root, where);
    if (s.check)
        s.check(root, where);
}

template <class T>
T wait(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QML_DISABLE_DISTANCEFIELD", "1");
    qputenv("TZ", "Europe/Berlin");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: account_screens <output folder>\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("account"));
    out.cd(QStringLiteral("account"));
    if (Design::registerFonts({QStringLiteral(VESK_FONT_DIR)}) == 0) {
        std::fprintf(stderr, "SKIP the program's fonts were not built\n");
        return 77;
    }

    QTemporaryDir temp;
    FakeAppCatalog apps;
    FakeDesktopSettings settings;
    settings.compositor = false;
    Theme theme(settings, &apps);
    theme.applyFontSet(QStringLiteral("B"));
    QQmlEngine engine;
    theme.install(engine);
    registerViewTypes();
    registerAccountTypes();
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());

    // The backend, and one store per state that needs its own.
    standin::BackendStandin server;
    server.start();
    FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(15, 0)));
    server.setNow(clock.now().toSecsSinceEpoch());
    FakeEnvironment env;
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), temp.filePath(QStringLiteral("data")));
    Runtime runtime(clock, env, temp.filePath(QStringLiteral("settings")));
    AppState state(runtime);
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    computer.name = QStringLiteral("Sam's Laptop");
    FakeOpener opener;
    const BackendConfig config{QString::fromStdString(server.baseAddress()),
                               QString::fromLatin1(standin::BackendStandin::kPublishableKey)};
    std::vector<std::unique_ptr<AccountStore>> stores;
    const auto newStore = [&]() -> AccountStore& {
        stores.push_back(std::make_unique<AccountStore>(
            AccountStore::Services{runtime, secrets, random, web, computer, nullptr}, config));
        return *stores.back();
    };
    const auto settle = [&](AccountStore& store) {
        for (int i = 0; i < 200 && store.runningTasks() > 0; ++i)
            QTest::qWait(10);
    };
    // A store signed in as the address, with its Macs loaded.
    const auto signedIn = [&](const std::string& email) -> AccountStore& {
        AccountStore& store = newStore();
        wait(store.sendCode(QString::fromStdString(email)));
        wait(store.verifyCode(QString::fromStdString(*server.lastCode(email))));
        settle(store);
        return store;
    };
    const auto page = [&](AccountStore& store, bool wide) {
        return new AccountSettings(AccountSettings::Services{store, state, clock, opener, apps, {}, {}}, wide, &app);
    };

    QList<Screen> screens;
    const QByteArray signInQml = "SignInPanel { width: parent.width; model: page.m }";

    // The e-mail step: empty; with a typo and a problem.
    {
        AccountStore& store = newStore();
        screens.append({QStringLiteral("signin-email"), signInQml, new SignInPanel(store, clock, opener, apps, &app), 460,
                        200, 420, {}});
        AccountStore& typo = newStore();
        auto* panel = new SignInPanel(typo, clock, opener, apps, &app);
        panel->setEmail(QStringLiteral("sam@gmial.com"));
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
        auto* panel = new SignInPanel(store, clock, opener, apps, &app);
        panel->toggleInbox();
        screens.append({QStringLiteral("signin-code-help"), signInQml, panel, 460, 300, 700,
                        [markup](QQuickItem* root, const QString& where) {
                            expect(showsText(root, markup), where + QStringLiteral(": the address is not shown literally"));
                        }});
        AccountStore& wrong = newStore();
        wait(wrong.sendCode(QStringLiteral("sam@gmail.com")));
        auto* tried = new SignInPanel(wrong, clock, opener, apps, &app);
        tried->codeChanged(QStringLiteral("000000"));
        settle(wrong);
        for (int i = 0; i < 100 && tried->running() > 0; ++i)
            QTest::qWait(10);
        screens.append({QStringLiteral("signin-code-wrong"), signInQml, tried, 460, 300, 600, {}});
    }
    clock.advance(40);
    server.setNow(clock.now().toSecsSinceEpoch());

    // The signed-in panel of the setup.
    AccountStore& sam = signedIn("sam@example.com");
    {
        Preferences p = state.prefs();
        p.firstName = QStringLiteral("Sam");
        state.setPrefs(p);
        screens.append({QStringLiteral("youre-in"), "YoureInPanel { width: parent.width; model: page.m }",
                        new YoureInPanel(sam, state, &app), 460, 100, 260, {}});
    }

    // The account page with three Macs, wide with the sign-out confirmation, narrow.
    {
        const std::string uid = sam.session()->userID.toStdString();
        const int64_t now = clock.now().toSecsSinceEpoch();
        server.putMacRow({uid, "B2F0C3A1-0000-4000-8000-000000000002", "Studio iMac", now - 86400 * 40,
                          now - 3 * 3600, std::nullopt});
        server.putMacRow({uid, "B2F0C3A1-0000-4000-8000-000000000003", "Old MacBook Air", now - 86400 * 200,
                          now - 86400 * 12, std::nullopt});
        wait(sam.loadAccount());
        auto* wide = page(sam, true);
        wide->askSignOut();
        screens.append({QStringLiteral("account-wide-confirm"), "AccountSettings { width: parent.width; model: page.m }",
                        wide, 720, 400, 900, {}});
        auto* narrow = page(sam, false);
        narrow->askSignOutEverywhere();
        screens.append({QStringLiteral("account-narrow-confirm"), "AccountSettings { width: parent.width; model: page.m }",
                        narrow, 460, 400, 900, {}});
        auto* all = page(sam, true);
        all->askSignOutEverywhere();
        screens.append({QStringLiteral("macs-all-confirm"),
                        "MacsList { width: parent.width; model: page.m }", all, 560, 150, 400, {}});

        // The e-mail change, both steps, inside the card.
        auto* change = page(sam, true);
        change->changeEmail();
        change->emailChange()->setAddress(QStringLiteral("sam@hotmial.com"));
        screens.append({QStringLiteral("account-email-step1"), "AccountSettings { width: parent.width; model: page.m }",
                        change, 600, 400, 1000, {}});
    }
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
        server.addFault({"POST", "/auth/v1/logout", 500, ""});
        refused->signOutEverywhere();
        for (int i = 0; i < 200 && refused->running() > 0; ++i)
            QTest::qWait(10);
        expect(!refused->everywhereRefusedText().isEmpty(), QStringLiteral("the refused sign-out says nothing"));
        screens.append({QStringLiteral("account-signed-out-refused"),
                        "AccountSettings { width: parent.width; model: page.m }", refused, 560, 200, 700, {}});
    }
    // The deletion steps and the deleted page.
    AccountStore& lee = signedIn("lee@example.com");
    {
        auto* explain = page(lee, true);
        explain->startDeleting();
        screens.append({QStringLiteral("delete-explain"), "DeleteSteps { width: parent.width; model: page.m }", explain,
                        520, 100, 400, {}});
        auto* code = page(lee, true);
        code->startDeleting();
        code->continueDeleting();
        settle(lee);
        for (int i = 0; i < 100 && code->running() > 0; ++i)
            QTest::qWait(10);
        code->deleteCodeChanged(QStringLiteral("000000"));
        code->deleteAccount();
        for (int i = 0; i < 100 && code->running() > 0; ++i)
            QTest::qWait(10);
        code->deleteCodeChanged(QStringLiteral("12345"));
        screens.append({QStringLiteral("delete-code"), "DeleteSteps { width: parent.width; model: page.m }", code, 520,
                        100, 500, {}});
    }
    AccountStore& gone = signedIn("gone@example.com");
    {
        auto* deleted = page(gone, true);
        deleted->startDeleting();
        deleted->continueDeleting();
        for (int i = 0; i < 100 && deleted->running() > 0; ++i)
            QTest::qWait(10);
        deleted->deleteCodeChanged(QString::fromStdString(*server.lastCode("gone@example.com")));
        deleted->deleteAccount();
        for (int i = 0; i < 200 && deleted->running() > 0; ++i)
            QTest::qWait(10);
        expect(deleted->face() == u"deleted", QStringLiteral("the deletion did not finish"));
        screens.append({QStringLiteral("account-deleted"), "AccountSettings { width: parent.width; model: page.m }",
                        deleted, 600, 100, 400, {}});
    }

    const Theme3 themes[] = {{"light", false, false}, {"dark", true, false}, {"dark-high-contrast", true, true}};
    for (const Screen& s : screens)
        for (const Theme3& t : themes)
            render(s, t, engine, settings, theme, out);

    if (!g_failures.isEmpty()) {
        std::fprintf(stderr, "%lld visual checks failed; images in %s\n", qlonglong(g_failures.size()),
                     qPrintable(out.path()));
        return 1;
    }
    std::printf("all visual checks passed; images in %s\n", qPrintable(out.path()));
    return 0;
}
