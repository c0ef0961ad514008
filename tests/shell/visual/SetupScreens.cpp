// Renders the setup window's view under an X server on every step, in light, dark and
// dark high contrast, to <folder>/setup/<step>-<state>-<theme>.png (content 640 wide),
// and checks the images: width, height within bounds, not empty, the program's fonts,
// no text cut that should fit.
//
// usage: setup_screens <output folder>
#include "backend/AccountStore.h"
#include "backend/AuthClient.h"
#include "model/AppState.h"
#include "model/Runtime.h"
#include "model/SerialQueue.h"
#include "model/ThreadStore.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeDelays.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/MemorySecretStore.h"
#include "seeing/SeeingLayer.h"
#include "shell/HomeWindow.h"
#include "support/TestRuntime.h"
#include "views/setup/SetupTypes.h"
#include "views/setup/SetupView.h"
#include "support/visual/ScreenRender.h"

#include <cmath>
#include <functional>

using namespace vesk;
using namespace vesk::screens;
using namespace vesk::test;

namespace {

// What one SetupView works on, built anew for each screen in each theme, so nothing a prepare step
// changes reaches the next image. The fakes are declared ahead of the stores that refer to them:
// members are destroyed in reverse, so the stores go first.
struct Stores {
    TestRuntime t;
    FakeWorkspace workspace;
    FakeFrontWindowSource window;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    FakeDelays delays{t.clock};
    FakeOpener opener;
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    SerialQueue accessibilityQueue{QStringLiteral("tolm.accessibility")};
    SerialQueue browserQueue{QStringLiteral("tolm.browser")};
    std::unique_ptr<SeeingLayer> seeing;
    std::unique_ptr<ThreadStore> threads;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AccountStore> account;

    // The order matters for the account: the session is saved to the secrets before the
    // AccountStore over them is built, so the store can start signed in. It expires 3600 seconds
    // after the test clock's own time, so it is still current on that clock.
    explicit Stores(bool signedIn)
    {
        seeing = std::make_unique<SeeingLayer>(
            t.rt(), SeeingLayer::Platform{workspace, window, idle, browsers, accessibilityQueue, browserQueue});
        threads = std::make_unique<ThreadStore>(t.rt());
        state = std::make_unique<AppState>(t.rt());
        if (signedIn)
            AuthClient::saveSession(t.rt(), secrets,
                AuthSession{QStringLiteral("access"), QStringLiteral("refresh"), t.clock.now().addSecs(3600),
                    QStringLiteral("u1"), QStringLiteral("sam@example.com")});
        // A backend that is never reached: the screens only show the stage the store starts in.
        account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), secrets, random, web, computer},
            BackendConfig{QStringLiteral("https://backend.invalid"), QStringLiteral("key")});
    }
    ~Stores()
    {
        // Left to member order, seeing would be the last of the four stores to go. Here it goes
        // first, and the flush then runs while the queues and the other stores still exist.
        seeing.reset();
        t.flush();
    }
};

// One image to draw in each theme. The step is text because it is passed on as an environment
// variable. prepare, if set, acts on the finished model before it is drawn, for states that the
// setup values alone do not give.
struct Screen {
    QString name;
    QString step;
    bool trusted = false;
    bool backend = true;
    bool signedIn = false;
    bool download = false;
    QList<SetupView::AIApp> aiApps;
    std::function<void(Stores&, SetupView&)> prepare;
    int minHeight = 120;
    int maxHeight = 1000;
    // The window's height when the page is drawn in a window held at a height of its
    // own (its minimum); none: the view's own height.
    std::optional<int> windowHeight;
};

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "setup_screens", QStringLiteral("setup"));
    // A code is present when the run is already decided, so nothing below may use the program
    // then.
    if (program.exitCode)
        return *program.exitCode;
    registerSetupTypes();
    // A few installed apps for the apps page.
    const QStringList ids{QStringLiteral("com.google.Chrome"), QStringLiteral("org.mozilla.firefox"),
                          QStringLiteral("com.microsoft.VSCode"), QStringLiteral("md.obsidian"),
                          QStringLiteral("com.figma.Desktop"), QStringLiteral("com.linear"),
                          QStringLiteral("com.tinyspeck.slackmacgap")};
    // Paired with ids by position: a new app needs an entry at the same place in both lists, since
    // the loop below counts by ids and indexes names with it.
    const QStringList names{QStringLiteral("Google Chrome"), QStringLiteral("Firefox"), QStringLiteral("Visual Studio Code"),
                            QStringLiteral("Obsidian"), QStringLiteral("Figma"), QStringLiteral("Linear"),
                            QStringLiteral("Slack")};
    program.addIcons(ids);
    for (int i = 0; i < ids.size(); ++i)
        program.apps.installed.append({ids[i], names[i], QString()});

    // Access counts as allowed unless the edit says otherwise. The edit runs last, so its values
    // win over the ones set here; an empty function is skipped.
    auto at = [](const char* name, const char* step, std::function<void(Screen&)> edit = {}) {
        Screen s;
        s.name = QString::fromLatin1(name);
        s.step = QString::fromLatin1(step);
        s.trusted = true;
        if (edit)
            edit(s);
        return s;
    };
    // The names end up in the file names, so a repeated one would overwrite an image. Every step
    // from 0 to 6 appears at least once.
    const QList<Screen> screens = {
        at("welcome", "0"),
        at("welcome-download", "0", [](Screen& s) { s.download = true; }),
        at("sees-waiting", "1", [](Screen& s) { s.trusted = false; }),
        at("sees-allowed", "1"),
        at("sees-cannot-switch", "1",
           [](Screen& s) {
               // Access stays refused and is asked for once; the request is what tells this screen
               // from sees-waiting.
               s.trusted = false;
               s.prepare = [](Stores&, SetupView& v) { v.requestAccessibility(); };
           }),
        at("signin", "2"),
        at("youre-in", "2",
           [](Screen& s) {
               s.signedIn = true;
               s.prepare = [](Stores&, SetupView& v) { v.setName(QStringLiteral("Sam")); };
           }),
        at("name-only", "2", [](Screen& s) { s.backend = false; }),
        // A short page in a window held at its minimum height: the footer at the bottom.
        at("name-only-window", "2",
           [](Screen& s) {
               s.backend = false;
               s.windowHeight = HomeWindow::kMinimumHeight;
           }),
        at("workday", "3"),
        at("workday-problem", "3",
           [](Screen& s) {
               // The problem is brought about by the model's own calls, in this order, so the
               // image shows a state the view can really reach.
               s.prepare = [](Stores&, SetupView& v) {
                   v.setStopTime(QStringLiteral("06:00"));
                   v.toggleWorkday(true, 2);
               };
           }),
        at("apps", "4"),
        at("chats", "5",
           [](Screen& s) { s.aiApps = {{QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude")}}; }),
        at("describe", "6"),
        at("skip", "6", [](Screen& s) { s.prepare = [](Stores&, SetupView& v) { v.primaryAction(); }; }),
    };

    {
        // A view that does not load says why before anything is drawn.
        QQmlComponent probe(&program.engine(), QUrl(QStringLiteral("qrc:/vesk/setup/qml/SetupView.qml")));
        // The file is in the program's resources, so it loads at once and not ready means an
        // error. Stopping here gives one message instead of the same one for every screen in every
        // theme.
        if (!probe.isReady()) {
            fail(QStringLiteral("SetupView.qml: ") + probe.errorString());
            return program.finish();
        }
    }

    for (const Theme3& theme : kThemes) {
        program.setTheme(theme);
        for (const Screen& s : screens) {
            const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(theme.name);
            Stores stores(s.signedIn);
            // Set before the model is built below, since the step is picked through the
            // environment and not by a call on the view.
            stores.t.env.vars[QStringLiteral("TOLM_SETUP_STEP")] = s.step;
            const bool trusted = s.trusted;
            SetupView::Setup setup;
            setup.aiApps = s.aiApps;
            // Derived from the same list so the two cannot disagree: true for every screen but
            // chats, which has one app.
            setup.numbers.noAIApps = s.aiApps.isEmpty();
            setup.backend = s.backend;
            // The first path lies inside the download folder given below and the second does not,
            // which is the whole difference between welcome-download and welcome.
            setup.programPath = s.download ? QStringLiteral("/home/sam/Downloads/vesk/vesk") : QStringLiteral("/usr/bin/vesk");
            setup.downloadFolders = {QStringLiteral("/home/sam/Downloads")};
            setup.visibleHeight = 1000;
            // The model refers to the stores, so it is declared after them and destroyed first.
            // The access check answers from a copy of this screen's flag.
            SetupView model(SetupView::Services{stores.t.rt(), *stores.state, *stores.seeing, *stores.threads,
                                                stores.account.get(), stores.delays, stores.t.clock, &stores.opener,
                                                &program.apps, [trusted] { return trusted; }, [] { return false; },
                                                {}, {}, {}},
                            setup);
            if (s.prepare)
                s.prepare(stores, model);
            // Lets queued signals from building and preparing the model arrive before the image is
            // taken.
            QCoreApplication::processEvents();
            // The rendered item is bound to the model, and being declared later it is gone before
            // the model is.
            Rendered r = renderItem(program, QUrl(QStringLiteral("qrc:/vesk/setup/qml/SetupView.qml")),
                                    {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)}},
                                    program.theme().surface(), 640, where, s.windowHeight);
            // Nothing to check without a rendering; the remaining screens are still drawn.
            if (!r)
                continue;
            checkRendered(r, 640, where, s.minHeight, s.maxHeight);
            if (s.windowHeight) {
                QQuickItem* footer = findItem(r.root.get(), QStringLiteral("setupFooter"));
                // The footer's lower edge, in the root's coordinates, must be within half a pixel
                // of the window's height: for a window 600 high, 600.3 passes and 599.2 fails. A
                // missing footer fails too, and testing for it first keeps the null pointer from
                // being used.
                if (!footer
                    || std::abs(footer->mapToItem(r.root.get(), QPointF(0, footer->height())).y() - *s.windowHeight) > 0.5)
                    fail(where + QStringLiteral(": the footer is not on the window's bottom edge"));
            }
            checkTexts(r.root.get(), where);
            checkNothingCut(r.root.get(), where);
        }
    }
    // Reached even when single screens failed; the value is the exit code, as on the early return
    // above.
    return program.finish();
}
