// Renders the settings tab under an X server, in light, dark and dark high contrast, to
// <folder>/home/settings-<state>-<theme>.png: the whole page without and with a
// backend (the account page in second place), a narrow page, and the shortcut
// recorder idle, recording and refusing a key. Checks width, height, fonts, that no
// text is cut and that the blocks stand in their order.
//
// usage: settings_screens <output folder>
#include "backend/AccountStore.h"
#include "model/AppState.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"
#include "platform/HotKey.h"
#include "sorting/BrainFixture.h"
#include "views/account/AccountSettings.h"
#include "views/account/AccountTypes.h"
#include "views/home/settings/SettingsTabView.h"
#include "views/home/settings/ShortcutRecorder.h"
#include "support/visual/ScreenRender.h"

using namespace vesk;
using namespace vesk::screens;
using namespace vesk::test;

namespace {

// Everything the pages are built on. state and account are declared last, after the fakes that the
// account store is given, so they are destroyed before them. One object serves all the themes, so
// what one round changes is still there in the next.
struct Stores : BrainFixture {
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    FakeHotKeys keys;
    FakeLoginItem login;
    FakeOpener opener;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AccountStore> account;

    // The backend's host ends in .invalid, a domain reserved never to resolve, so no request from
    // these pages can reach a real server.
    Stores()
    {
        state = std::make_unique<AppState>(t.rt());
        account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), secrets, random, web, computer},
            BackendConfig{QStringLiteral("https://backend.invalid"), QStringLiteral("key")});
    }

    // The page is a child of owner and is deleted with it. makeAccountPage is set only with a
    // backend; when it is left empty, the "you" block stands in second place instead, which is
    // what the two orders in main check.
    SettingsTabView* page(bool backend, FakeAppCatalog& apps, QObject* owner)
    {
        SettingsTabView::Services s{t.rt(), *state, *layer, &keys, login, &opener, {}, {}, {}, {}, {}, {}};
        s.checkForUpdates = [] {};
        s.versionText = QStringLiteral("Vesk 1.4.2");
        if (backend)
            s.makeAccountPage = [this, &apps](QObject* parent) -> QObject* {
                return new AccountSettings({*account, *state, t.clock, opener, apps, {}, {}}, false, parent);
            };
        return new SettingsTabView(std::move(s), false, owner);
    }
};

// The blocks' titles, top to bottom.
void checkOrder(QQuickItem* root, const QStringList& names, const QString& where)
{
    // Starts below zero so that a first block at the very top, with y 0, still passes the
    // comparison.
    double last = -1;
    for (const QString& name : names) {
        QQuickItem* item = findItem(root, name);
        if (!item || !reallyVisible(item)) {
            fail(where + QStringLiteral(": no ") + name);
            continue;
        }
        // Scene coordinates, because blocks with different parents can't be compared by their own
        // y. Two blocks at the same height fail as well. A missing block leaves last alone, so the
        // next one is compared with the last one found.
        const double y = item->mapToScene({0, 0}).y();
        expect(y > last, where + QStringLiteral(": ") + name + QStringLiteral(" out of order"));
        last = y;
    }
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "settings_screens", QStringLiteral("home"));
    if (program.exitCode)
        return *program.exitCode;
    registerAccountTypes();
    Stores stores;
    stores.state->editPrefs([](Preferences& p) {
        p.firstName = QStringLiteral("Sam");
        p.shortcut = QStringLiteral("control shift k");
    });

    const QByteArray pageQml = "SettingsTabPage { width: body.width; model: page.m }";
    // The recorder in a settings row, without the rest of the page. Here page.m is the
    // ShortcutRecorder itself, not the settings page as in pageQml.
    const QByteArray recorderQml = "SettingsBlock { width: body.width\n"
                                   "  SettingsRow { width: parent.width; title: \"Shortcut\"\n"
                                   "    caption: \"Opens a quick note for the thread you are in.\"\n"
                                   "    ShortcutRecorder { model: page.m } } }";
    const QStringList plainOrder{QStringLiteral("yourDay"), QStringLiteral("you"), QStringLiteral("quickNote"),
        QStringLiteral("mac"), QStringLiteral("footer")};
    const QStringList backendOrder{QStringLiteral("yourDay"), QStringLiteral("accountPage"),
        QStringLiteral("quickNote"), QStringLiteral("mac"), QStringLiteral("footer")};

    for (const Theme3& t : kThemes) {
        program.setTheme(t);
        // Hands back the rendered page so the caller can check more or draw in its window again.
        // After a failed render the result tests false and the common checks are skipped.
        const auto render = [&](const QString& name, const QByteArray& qml, QObject* model, int width, int minH,
                                int maxH) {
            const QString where = name + QLatin1Char('-') + QString::fromLatin1(t.name);
            Rendered r = renderItem(program, pageSource(qml, width, "windowBackground", 20),
                {{QStringLiteral("m"), QVariant::fromValue(model)}}, program.theme().windowBackground(), width, where);
            if (r) {
                checkRendered(r, width, where, minH, maxH);
                checkTexts(r.root.get(), where);
                checkNothingCut(r.root.get(), where);
            }
            return r;
        };

        // Without a backend, Accessibility not allowed yet.
        stores.window.trusted = false;
        // Setting trusted only changes the fake; the tick gives the layer a chance to read it
        // before the page is made. The round before left it true, so each theme has to set it back
        // first.
        stores.layer->tick();
        {
            // Declared before r, so the rendered items are destroyed before the page model, which
            // goes with owner.
            QObject owner;
            SettingsTabView* m = stores.page(false, program.apps, &owner);
            Rendered r = render(QStringLiteral("settings-page"), pageQml, m, 700, 600, 1400);
            if (r) {
                const QString where = QStringLiteral("settings-page-") + QString::fromLatin1(t.name);
                checkOrder(r.root.get(), plainOrder, where);
                expect(showsText(r.root.get(), QStringLiteral("Needed to remember window names.")),
                    where + QStringLiteral(": no Accessibility caption"));
                expect(reallyVisible(findItem(r.root.get(), QStringLiteral("accessibilityButton"))),
                    where + QStringLiteral(": no Turn on accessibility button"));
                expect(!showsText(r.root.get(), QStringLiteral("Press the keys you want")),
                    where + QStringLiteral(": recording when idle"));
            }
            // The same model again at about half the width; the higher limit, 2000 instead of
            // 1400, leaves room for text that wraps.
            render(QStringLiteral("settings-narrow"), pageQml, m, 360, 600, 2000);
        }
        // With a backend the account page stands second; Accessibility allowed.
        stores.window.trusted = true;
        stores.layer->tick();
        {
            QObject owner;
            SettingsTabView* m = stores.page(true, program.apps, &owner);
            Rendered r = render(QStringLiteral("settings-backend"), pageQml, m, 700, 600, 1800);
            if (r) {
                const QString where = QStringLiteral("settings-backend-") + QString::fromLatin1(t.name);
                checkOrder(r.root.get(), backendOrder, where);
                expect(!reallyVisible(findItem(r.root.get(), QStringLiteral("you"))), where + QStringLiteral(": a You block"));
                expect(showsText(r.root.get(), QStringLiteral("Allowed")), where + QStringLiteral(": not Allowed"));
            }
        }
        // The recorder alone: idle, recording, and refusing Super-K. Showing a window
        // moves the keyboard focus, which ends recording, so the later states are
        // drawn in the window already shown.
        {
            QObject owner;
            SettingsTabView* m = stores.page(false, program.apps, &owner);
            ShortcutRecorder& rec = m->recorder();
            Rendered r = render(QStringLiteral("settings-recorder-idle"), recorderQml, &rec, 700, 40, 200);
            // Draws the next state in r's own window. The order matters: settle lets the change
            // reach the items, then the root takes its new implicit height, then the window is
            // fitted to it and grabbed. The picture is saved here because renderItem isn't called
            // again.
            const auto redraw = [&](const QString& name, const QString& shown) {
                const QString where = name + QLatin1Char('-') + QString::fromLatin1(t.name);
                BrainFixture::settle();
                r.root->setHeight(r.root->implicitHeight());
                // Rounded up, so a height of 83.4 gives a window of 84 and the bottom edge isn't
                // lost.
                r.window->setGeometry(20, 20, 700, int(std::ceil(r.root->height())));
                r.image = grab(*r.window);
                r.image.save(program.out.filePath(where + QStringLiteral(".png")));
                checkRendered(r, 700, where, 40, 260);
                checkNothingCut(r.root.get(), where);
                expect(showsText(r.root.get(), shown), where + QStringLiteral(": no \"") + shown + QLatin1Char('"'));
            };
            if (r) {
                rec.start();
                redraw(QStringLiteral("settings-recorder-recording"), rec.listeningText());
                // The recorder is still recording from start() above. K with only the Command
                // flag, the Super key here, has to be turned down, and the refusal text must
                // appear.
                rec.recordShortcutKey('k', HotKey::kFlagCommand);
                redraw(QStringLiteral("settings-recorder-refused"), ShortcutRecorder::kCommandRefusal);
            }
            // Ends the recording before owner deletes the page that the recorder came from.
            rec.stop();
        }
    }
    return program.finish();
}
