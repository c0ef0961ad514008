// Renders the privacy tab's page under an X server in light, dark and dark high
// contrast to <folder>/home/privacy-<state>-<theme>.png: nothing sent yet, six groups
// (folded and unfolded), failed requests under the list, a needed sign-in with an
// export running, a failed export, long and right-to-left texts in a narrow column,
// and the page inside the Home window. Checks the sizes, the fonts, the rows shown and
// that nothing is cut but the texts that shorten on purpose.
//
// usage: privacy_screens <output folder>
#include "backend/AccountStore.h"
#include "backend/AuthClient.h"
#include "model/AppState.h"
#include "model/DayKey.h"
#include "platform/fake/FakeComputerName.h"
#include "platform/fake/FakeOpener.h"
#include "platform/fake/FakeRandom.h"
#include "platform/fake/FakeWebAuth.h"
#include "platform/fake/MemorySecretStore.h"
#include "sorting/BrainFixture.h"
#include "views/home/HomeView.h"
#include "views/home/privacy/DataExport.h"
#include "views/home/privacy/PrivacyTabView.h"
#include "views/threads/ViewEnvironment.h"
#include "support/visual/ScreenRender.h"

#include <QPromise>

using namespace vesk;
using namespace vesk::screens;
using namespace vesk::test;

namespace {

// The stores of one run and the page's model over them.
struct Run : BrainFixture {
    // These fakes outlive the stores built over them: ~Run() releases home, view and account
    // before any member here is destroyed.
    MemorySecretStore secrets;
    FakeRandom random;
    FakeWebAuth web;
    FakeComputerName computer;
    FakeOpener opener;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AccountStore> account;
    std::unique_ptr<DataExport> exporter;
    // Empty until an export starts, since only the writer set in the constructor fills it. A
    // screen then decides whether the export ends: left alone it keeps running, while addResult()
    // and finish() end it.
    std::unique_ptr<QPromise<DataExport::Result>> promise;
    std::unique_ptr<PrivacyTabView> view;
    std::unique_ptr<HomeView> home;

    // Builds the stores in dependency order but neither view nor home, so that a screen can write
    // its log first. With needsSignIn no session is saved, and that alone is what makes the
    // account signed out.
    explicit Run(bool needsSignIn)
    {
        start();
        state = std::make_unique<AppState>(t.rt());
        addThreads({makeThreadRecord(QStringLiteral("q3-report"), QStringLiteral("Q3 report")),
            makeThreadRecord(QStringLiteral("garden"), QStringLiteral("Garden plans"))});
        // The session goes into secrets before AccountStore is built over them, so the store can
        // find it from the start. It expires an hour after the fixture's clock, not the real one,
        // so it is still valid at the time the page sees.
        if (!needsSignIn)
            AuthClient::saveSession(t.rt(), secrets,
                AuthSession{QStringLiteral("access"), QStringLiteral("refresh"), t.clock.now().addSecs(3600),
                    QStringLiteral("u1"), QStringLiteral("sam@example.com")});
        // The .invalid top-level name is reserved and never resolves, so a request that slips past
        // the fakes reaches no real server.
        account = std::make_unique<AccountStore>(AccountStore::Services{t.rt(), secrets, random, web, computer},
            BackendConfig{QStringLiteral("https://backend.invalid"), QStringLiteral("key")});
        // The place to save is chosen at once, without a dialog: the callback hands back a path in
        // the run's own folder, so exportEverything() goes on without waiting for a user.
        exporter = std::make_unique<DataExport>(
            t.rt(), &opener, [this](const QString&, const DataExport::Chosen& chosen) { chosen(t.path(QStringLiteral("out.zip"))); });
        // Replaces the real writing with a future that the screen controls. The promise is started
        // but not finished here, so an export stays in its running state for as long as the screen
        // wants to draw it.
        exporter->setWriter([this](const QString&, const QString&) {
            promise = std::make_unique<QPromise<DataExport::Result>>();
            promise->start();
            return promise->future();
        });
    }
    // The window's model goes first, then the page's model, then the account store both were
    // given. settle() comes after them, while the fixture and the fakes still exist for any work
    // left in the queue.
    ~Run()
    {
        home.reset();
        view.reset();
        account.reset();
        settle();
    }

    // The caller owns the result: renderPage() passes no parent and keeps it in view, while the
    // window's page factory passes the parent it was given. Account and exporter go in as plain
    // pointers, so the model must be gone before they are.
    PrivacyTabView* makeView(QObject* parent = nullptr)
    {
        return new PrivacyTabView(t.rt(), PrivacyTabView::Stores{*brain, *state, account.get()},
            PrivacyTabView::Services{&opener, exporter.get(), {}, true}, parent);
    }

    // Today's request log, as the AI client writes it; minutes before 09:00.
    void log(int minutesBefore, const QString& sent, const QString& answer)
    {
        ClaudeLogLine line;
        // The time is taken from the fixture's clock, so 50 gives 08:10 and 8 gives 08:52. The
        // file below is named after this same time, which keeps an entry in the log of its own
        // day.
        line.at = t.clock.now().addSecs(-60 * minutesBefore);
        line.model = QStringLiteral("claude-haiku-5-5");
        line.purpose = QStringLiteral("match");
        line.sent = sent;
        line.answer = answer;
        const QString path = t.rt().dataPath(QStringLiteral("api-log/") + dayKey(line.at) + QStringLiteral(".jsonl"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Appends by rewriting the whole file, so entries stand in the order of the calls and not
        // by time. After sixGroups() and then failures(), the entry of 08:20 follows that of
        // 08:57.
        writeFile(path, readFile(path) + line.line() + '\n');
    }

    // Seven requests that make six groups, because the spreadsheet window is sent twice, at 08:10
    // and 08:30. Six is one more than the folded list shows, so this data brings up the button.
    // The answers differ on purpose: bare JSON, JSON inside a sentence, a new name, an empty
    // object, a thread that was not added to the run, and plain words.
    void sixGroups()
    {
        const QString threads = QStringLiteral("\nOpen threads: Q3 report, Garden plans\nRecent: Mail · Budget");
        log(50, QStringLiteral("Window: Google Chrome · Quarterly numbers – Sheets") + threads,
            QStringLiteral("{\"thread\":\"q3-report\",\"confidence\":0.92}"));
        log(44, QStringLiteral("Window: Mail · Re: seedlings for the north bed") + threads,
            QStringLiteral("It fits {\"thread\":\"garden\"} best."));
        log(37, QStringLiteral("Window: Notes · Trip to Lisbon") + threads, QStringLiteral("{\"name\":\"Lisbon trip\"}"));
        // Must repeat the first window's text exactly; another title would make a seventh group
        // and change the counts that the checks expect.
        log(30, QStringLiteral("Window: Google Chrome · Quarterly numbers – Sheets") + threads,
            QStringLiteral("{\"thread\":\"q3-report\"}"));
        log(21, QStringLiteral("Window: Slack · #general") + threads, QStringLiteral("{}"));
        log(12, QStringLiteral("Window: Figma · Onboarding flow v2") + threads,
            QStringLiteral("{\"thread\":\"onboarding\"}"));
        log(3, QStringLiteral("Window: Terminal · build") + threads, QStringLiteral("not work"));
    }

    // Two requests without a usable answer, one lost on the network and one refused with a status.
    // They make no rows; they are only counted in the line under the list, which names the later
    // time, 08:52.
    void failures()
    {
        log(40, QStringLiteral("Window: Mail · Inbox"), QStringLiteral("no answer (The network connection was lost.)"));
        log(8, QStringLiteral("Window: Mail · Inbox"), QStringLiteral("error 503"));
    }
};

// One state of the page. An empty function means that step is skipped, since renderPage() tests
// each before calling it.
struct Screen {
    QString name;
    int width;
    bool needsSignIn = false;
    std::function<void(Run&)> prepare;       // before the model is made
    std::function<void(Run&)> afterModel;     // on the model, before drawing
    std::function<void(QQuickItem*, const QString&)> check;
    bool shortens = false; // long texts that shorten on purpose
};

// Walks the visual tree breadth first, through childItems(), and counts the rows that can really
// be seen. Rows that exist but are hidden are passed over, so a folded list gives the folded
// number. The root must not be null.
int visibleRows(QQuickItem* root)
{
    int count = 0;
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        todo.append(item->childItems());
        if (item->objectName() == QStringLiteral("sentRow") && reallyVisible(item))
            ++count;
    }
    return count;
}

void expectShown(QQuickItem* root, const QString& name, bool shown, const QString& where)
{
    QQuickItem* item = findItem(root, name);
    // A missing item fails even when it should be hidden. Otherwise a renamed objectName would let
    // the "hidden" checks pass without testing anything.
    expect(item && reallyVisible(item) == shown,
        QStringLiteral("%1: %2 should be %3").arg(where, name, shown ? QStringLiteral("shown") : QStringLiteral("hidden")));
}

// Draws one state in one theme with a Run of its own, so that nothing a screen does, such as
// unfolding the list, carries over to the next picture.
void renderPage(ScreenProgram& program, const Screen& s, const Theme3& theme)
{
    program.setTheme(theme);
    const QString where = QStringLiteral("privacy-") + s.name + QLatin1Char('-') + QString::fromLatin1(theme.name);
    Run run(s.needsSignIn);
    if (s.prepare)
        s.prepare(run);
    // Made only after prepare has written the log, so the model starts with the entries in place.
    run.view.reset(run.makeView());
    if (s.afterModel)
        s.afterModel(run);
    // Work that afterModel queued, such as the result of a failed export, gets its turn before the
    // model is refreshed and drawn.
    BrainFixture::settle();
    run.view->refresh();

    // r is declared after run and so is destroyed first: the drawn items go before the model they
    // are bound to.
    Rendered r = renderItem(program, pageSource("PrivacyTabPage { width: parent.width; model: page.m }", s.width,
                                          "windowBackground", 24),
        {{QStringLiteral("m"), QVariant::fromValue<QObject*>(run.view.get())}}, program.theme().windowBackground(),
        s.width, where);
    if (!r)
        return;
    checkRendered(r, s.width, where, 400, 2400);
    checkTexts(r.root.get(), where);
    // Only a screen that sets shortens excuses these two texts; in the others, a shortened one
    // counts as a failure.
    checkNothingCut(r.root.get(), where, [&s](QQuickItem* item) {
        return s.shortens && (item->objectName() == QStringLiteral("sentText")
                                 || item->objectName() == QStringLiteral("sentDestination"));
    });
    if (s.check)
        s.check(r.root.get(), where);
}

// The page as the Home window shows it, made through the window's page factory.
void renderWindow(ScreenProgram& program, const Theme3& theme)
{
    program.setTheme(theme);
    const QString where = QStringLiteral("privacy-window-") + QString::fromLatin1(theme.name);
    Run run(false);
    run.sixGroups();
    run.failures();
    HomeView::Actions actions;
    // The factory leaves ownership to the parent it receives, so run.view stays empty here. It
    // captures run by reference, which holds because the HomeView that keeps it is itself a member
    // of run.
    actions.pages[HomeView::privacy] = [&run](QObject* parent) -> QObject* { return run.makeView(parent); };
    run.home = std::make_unique<HomeView>(run.t.rt(), HomeView::Stores{*run.brain, *run.store, *run.state, *run.layer,
                                                          run.account.get()},
        std::move(actions), HomeView::privacy);
    BrainFixture::settle();
    const int width = 1040;
    Rendered r = renderItem(program, ScreenSource("import QtQuick\nimport Vesk.Views\nHomeView { }"),
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(run.home.get())}}, program.theme().windowBackground(),
        width, where, 1400);
    if (!r)
        return;
    checkRendered(r, width, where);
    checkTexts(r.root.get(), where);
    checkNothingCut(r.root.get(), where);
    QQuickItem* page = findItem(r.root.get(), QStringLiteral("privacyTabPage"));
    expect(page && reallyVisible(page), where + QStringLiteral(": the privacy page is not in the window"));
    // Five, although nine requests were logged: the seven answered ones make six groups, folded to
    // five, and the two failed ones make no row.
    if (page)
        expect(visibleRows(page) == 5, where + QStringLiteral(": five rows expected"));
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "privacy_screens", QStringLiteral("home"));
    // A value here means the constructor has already settled the outcome, so nothing is rendered.
    if (program.exitCode)
        return *program.exitCode;

    const QList<Screen> screens = {
        {QStringLiteral("empty"), 760, false, {}, {},
            [](QQuickItem* root, const QString& where) {
                // With no log at all, the items checked below must still exist in the tree,
                // because expectShown() also fails on one that is missing.
                expect(visibleRows(root) == 0, where + QStringLiteral(": no rows expected"));
                expectShown(root, QStringLiteral("sentEmpty"), true, where);
                expectShown(root, QStringLiteral("showAllButton"), false, where);
                expectShown(root, QStringLiteral("unanswered"), false, where);
                expectShown(root, QStringLiteral("exportProblem"), false, where);
                expect(showsText(root, QStringLiteral("Each request is listed below, as sent.")),
                    where + QStringLiteral(": the sorting line"));
            }},
        {QStringLiteral("six"), 760, false, [](Run& run) { run.sixGroups(); }, {},
            [](QQuickItem* root, const QString& where) {
                expect(visibleRows(root) == 5, where + QStringLiteral(": five rows expected"));
                // The two counts differ: the button counts groups of windows, six, while the
                // caption counts requests, seven.
                expect(showsText(root, QStringLiteral("Show all 6 windows")), where + QStringLiteral(": the button"));
                expect(showsText(root, QStringLiteral("7, exactly as sent")), where + QStringLiteral(": the caption"));
                expectShown(root, QStringLiteral("sentEmpty"), false, where);
                expectShown(root, QStringLiteral("unanswered"), false, where);
            }},
        {QStringLiteral("six-all"), 760, false, [](Run& run) { run.sixGroups(); },
            [](Run& run) { run.view->toggleShowAll(); },
            [](QQuickItem* root, const QString& where) {
                expect(visibleRows(root) == 6, where + QStringLiteral(": six rows expected"));
                expect(showsText(root, QStringLiteral("Show fewer")), where + QStringLiteral(": the button"));
                // The requests of 08:10 and 08:30 share one row, and the sign with the 2 tells how
                // often that window was sent.
                expect(showsText(root, QStringLiteral("\u2192 Q3 report \u00B7 \u00D72")),
                    where + QStringLiteral(": the repeat"));
            }},
        {QStringLiteral("unanswered"), 760, false,
            [](Run& run) {
                run.log(55, QStringLiteral("Window: Google Chrome · Quarterly numbers – Sheets"),
                    QStringLiteral("{\"thread\":\"q3-report\"}"));
                run.failures();
            },
            {},
            [](QQuickItem* root, const QString& where) {
                expect(visibleRows(root) == 1, where + QStringLiteral(": one row expected"));
                // The failures were at 08:20 and 08:52, and the line names the later one. The
                // answered request of 08:05 is not part of the count.
                expect(showsText(root,
                           QStringLiteral("2 requests got no answer back, last at 08:52. Nothing was sorted from them.")),
                    where + QStringLiteral(": the unanswered line"));
            }},
        {QStringLiteral("only-failed"), 760, false, [](Run& run) { run.failures(); }, {},
            [](QQuickItem* root, const QString& where) {
                // Both lines show together: failed requests do not count as sorted windows, so the
                // list still says that it is empty.
                expectShown(root, QStringLiteral("sentEmpty"), true, where);
                expectShown(root, QStringLiteral("unanswered"), true, where);
            }},
        {QStringLiteral("signin-exporting"), 760, true, [](Run& run) { run.sixGroups(); },
            [](Run& run) { run.view->exportEverything(); },
            [](QQuickItem* root, const QString& where) {
                expect(showsText(root,
                           QStringLiteral("Needs sign-in. Signed out, nothing is sent and new windows wait until you "
                                          "place them yourself.")),
                    where + QStringLiteral(": the sign-in line"));
                // Signed out, the switch must show off and also refuse input; either one alone
                // fails.
                QQuickItem* toggle = findItem(root, QStringLiteral("sortingSwitch"));
                expect(toggle && !toggle->isEnabled() && !toggle->property("checked").toBool(),
                    where + QStringLiteral(": the switch shows off and waits"));
            }},
        {QStringLiteral("export-failed"), 760, false, {},
            [](Run& run) {
                // Has to come first, because it runs the writer that creates run.promise; the next
                // line would otherwise use a null pointer.
                run.view->exportEverything();
                run.promise->addResult(DataExport::Result{false, QStringLiteral("cannot read seen/2026-03-05.jsonl: Input/output error")});
                // Without this the future would never complete and the page would be drawn with
                // the export still running.
                run.promise->finish();
            },
            [](QQuickItem* root, const QString& where) { expectShown(root, QStringLiteral("exportProblem"), true, where); }},
        {QStringLiteral("long-narrow"), 420, false,
            [](Run& run) {
                // No check function follows for this state: the common checks and the picture
                // itself have to show how long texts fit into 420.
                run.log(30,
                    QStringLiteral("Window: Google Chrome · A very long page title that goes on and on about the third "
                                   "quarter numbers and the budget for next year and more\nOpen threads: Q3 report"),
                    QStringLiteral("{\"name\":\"A new thread with a rather long name for a narrow column\"}"));
                // A Latin app name followed by a Hebrew title puts both writing directions on one
                // line.
                run.log(20, QStringLiteral("Window: Safari · \u05EA\u05DB\u05E0\u05D9\u05EA \u05E2\u05D1\u05D5\u05D3\u05D4 \u05DC\u05E9\u05E0\u05D4"),
                    QStringLiteral("{\"name\":\"\u05E9\u05E0\u05D4 \u05D7\u05D3\u05E9\u05D4\"}"));
                // Markup in a title and in a thread name, so the picture shows whether the page
                // prints the tags as plain characters.
                run.log(10, QStringLiteral("Window: Notes · <b>not bold</b>"), QStringLiteral("{\"name\":\"<i>plain</i>\"}"));
            },
            {}, {}, true},
    };
    for (const Theme3& theme : kThemes) {
        for (const Screen& s : screens)
            renderPage(program, s, theme);
        renderWindow(program, theme);
    }
    return program.finish();
}
