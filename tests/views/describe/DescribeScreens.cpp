// Renders "Describe my work" (writing, working, failed, nothing concrete, choosing with
// tiles ticked and unticked), the AI chat rows and the drawing of what is seen under an
// X server, 640 wide, in light, dark and dark high contrast, to
// <folder>/setup/<view>-<state>-<theme>.png, and checks them: width, height within
// bounds, not empty, the program's fonts in plain text, no text cut that should fit.
//
// usage: describe_screens <output folder>
#include "backend/ClaudeClient.h"
#include "model/SerialQueue.h"
#include "model/ThreadStore.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeWorkspace.h"
#include "seeing/SeeingLayer.h"
#include "support/TestRuntime.h"
#include "views/setup/AIChatRows.h"
#include "views/setup/DescribeView.h"
#include "support/visual/ScreenRender.h"

#include <QQuickItem>
#include <QTcpServer>

#include <functional>

using namespace vesk;
using namespace vesk::screens;
using namespace vesk::test;

namespace {

// Puts a set of DescribeView models, plus an AIChatRows model, into fixed states, then draws a
// table of screens from them once per theme. main does the setup in order: the program, a runtime
// and store, the models, the fakes behind the chat rows, and last the table itself. Each table row
// goes through render(), which sets the theme, lets the row renew its state, draws the QML with
// the model bound as "m", and runs the shared checks before the row's own. The models are shared
// by all themes, so a row must leave its model fit for the next round.
constexpr int kContent = 640;
// Added on both sides, so a picture is 640 + 2 * 24 = 688 wide while the content keeps its 640.
constexpr int kMargin = 24;

// One row of the table in main. The rows are filled by position, so the order of the fields
// matters. The model is a bare pointer that the row does not own, and it stays null for a drawing
// that needs no data.
struct Screen {
    QString name;
    QByteArray qml;
    QObject* model = nullptr;
    int minHeight = 10;
    int maxHeight = 600;
    // Gets the root item and the "<screen>-<theme>" label to put in front of its messages.
    std::function<void(QQuickItem*, const QString&)> check;
    // Runs before each drawing, for a state that may have run out since the last theme.
    std::function<void()> prepare = {};
};

void render(ScreenProgram& program, const Screen& s, const Theme3& t)
{
    // The theme comes first, because the surface colour passed to renderItem below is read from
    // it.
    program.setTheme(t);
    if (s.prepare)
        s.prepare();
    // For example "describe-failed-" followed by the theme's name.
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);
    const int width = kContent + 2 * kMargin;
    const Rendered r = renderItem(program,
        {pageSource(s.qml, width, "surface", kMargin,
             "import QtQuick\nimport Vesk.Design\nimport Vesk.Views\nimport \"qrc:/vesk/views/setup\"\n"),
            QStringLiteral("DescribeScreen.qml")},
        {{QStringLiteral("m"), QVariant::fromValue(s.model)}}, program.theme().surface(), width, where);
    // Without a rendered item there is no root for the checks below to walk.
    if (!r)
        return;
    checkRendered(r, width, where, s.minHeight, s.maxHeight);
    checkTexts(r.root.get(), where);
    // A tile keeps its label on one line, shortened when its column is too narrow.
    checkNothingCut(r.root.get(), where,
        [](QQuickItem* item) { return item->objectName() == QLatin1String("tileLabel"); });
    if (s.check)
        s.check(r.root.get(), where);
}

// With shown = false the test is turned round and the text must be absent. The last word of the
// message names what was found: "missing" for a wanted text, "shown" for an unwanted one.
void expectText(QQuickItem* root, const QString& where, const QString& text, bool shown = true)
{
    expect(showsText(root, text) == shown,
        QStringLiteral("%1: \"%2\" %3").arg(where, text, shown ? QStringLiteral("missing") : QStringLiteral("shown")));
}

// Five proposals with different titles. The counts given to tilesTicked and the titles toggled in
// main depend on this list, so change them together.
const char* const kAnswer = R"({"threads": [
  {"title": "Landing page bold cut", "words": ["acme"]},
  {"title": "Search Ads keywords", "words": ["ads"]},
  {"title": "Licence pricing", "words": ["tiers"]},
  {"title": "Acme onboarding emails", "words": ["acme"]},
  {"title": "Q3 board deck", "words": ["board"]}]})";

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "describe_screens", QStringLiteral("setup"));
    // A code that is already set ends the run here, before any model is built.
    if (program.exitCode)
        return *program.exitCode;
    // Every block shows at once instead of coming in.
    program.theme().setPreviewRun(true);
    program.addIcons({QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("com.openai.chat")});

    TestRuntime t;
    ThreadStore store(t.rt());

    // A backend that takes the request and never answers: the panel stays "Reading…".
    QTcpServer silent;
    // No port is named, so the system picks a free one. It is known only after this call, which is
    // why the link is built below it.
    silent.listen(QHostAddress::LocalHost);
    ClaudeClient::Links links;
    links.backend = BackendConfig{QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()), QStringLiteral("key")};
    // Both account calls finish at once, so the request gets past the token and on to the silent
    // server.
    links.account.validAccessToken = []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("token"); };
    links.account.handleUnauthorized = []() -> QCoro::Task<void> { co_return; };
    const auto waiting = std::make_shared<const ClaudeClient>(t.rt(), links);

    // Without a client argument the view has none, and a request then fails at once. Only the
    // "working" view is given the waiting client.
    const auto make = [&](bool compact, std::shared_ptr<const ClaudeClient> client = nullptr) {
        return new DescribeView({&store, std::move(client), compact, {}}, &program.app);
    };
    const QString typed = QStringLiteral("Finishing the landing page for Acme, the search ads keywords and the "
                                         "licence pricing; the board deck is due Friday.");

    DescribeView* empty = make(false);
    DescribeView* written = make(false);
    written->setText(typed);
    DescribeView* working = make(false, waiting);
    working->setText(typed);
    DescribeView* failed = make(false);
    failed->setText(typed);
    // There is no client here, so this call alone brings the view to its failure message.
    failed->requestStart();
    DescribeView* home = make(true);
    DescribeView* vague = make(true);
    vague->setText(QStringLiteral("Mostly marketing and some research"));
    // Hands the view an answer directly, with no request. Its one title, "Marketing", is too
    // general to be offered, which leads to the "Nothing concrete" line.
    vague->readProposals(QStringLiteral(R"({"threads": [{"title": "Marketing", "words": []}]})"));
    DescribeView* choosing = make(false);
    choosing->readProposals(QString::fromUtf8(kAnswer));
    DescribeView* unticked = make(true);
    unticked->readProposals(QString::fromUtf8(kAnswer));
    // Proposals arrive ticked, so toggling two of the five leaves 5 - 2 = 3, the number its row
    // expects. The titles must match those in kAnswer exactly.
    unticked->toggle(QStringLiteral("Search Ads keywords"));
    unticked->toggle(QStringLiteral("Q3 board deck"));

    FakeWorkspace workspace;
    FakeFrontWindowSource front;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    SerialQueue accessibility(QStringLiteral("tolm.accessibility"));
    SerialQueue browser(QStringLiteral("tolm.browser"));
    SeeingLayer seeing(t.rt(), {workspace, front, idle, browsers, accessibility, browser});
    NameReader taught;
    // Only Claude gets a reader with an example; ChatGPT is left without one.
    taught.app = QStringLiteral("Claude");
    taught.example = QStringLiteral("Pricing questions for the Acme renewal and the long tail of the licence tiers");
    seeing.setReaders({{QStringLiteral("com.anthropic.claudefordesktop"), taught}});
    AIChatRows chats;
    chats.setSeeing(&seeing);
    chats.setApps(AIChatRows::appsValue(AIChatRows::aiChatApps(program.apps)));

    // "body" and "page" are names from the page that pageSource wraps around this text; page.m is
    // the row's model.
    const QByteArray panel = "DescribeView { width: body.width; model: page.m }";
    // Makes a check for a given count. The number is captured by value because the check runs long
    // after this call has returned.
    const auto tilesTicked = [](int expected) {
        return [expected](QQuickItem* root, const QString& where) {
            int ticked = 0;
            // Walks the whole item tree level by level, since the marks sit at some depth inside
            // the tiles.
            QList<QQuickItem*> todo{root};
            while (!todo.isEmpty()) {
                QQuickItem* item = todo.takeFirst();
                todo.append(item->childItems());
                // A mark counts only while its icon is "done", so an unticked tile adds nothing.
                if (item->objectName() == QLatin1String("tileMark") && item->property("name").toString() == QLatin1String("done"))
                    ++ticked;
            }
            expect(ticked == expected, QStringLiteral("%1: %2 tiles ticked, expected %3").arg(where).arg(ticked).arg(expected));
        };
    };

    const Screen screens[] = {
        {QStringLiteral("describe-writing-empty"), panel, empty, 150, 260,
         [](QQuickItem* root, const QString& where) {
             expectText(root, where, QStringLiteral("What are you on right now?"));
             expectText(root, where, QStringLiteral("Pricing page, client onboarding\u2026"));
         }},
        {QStringLiteral("describe-writing-text"), panel, written, 150, 260,
         [](QQuickItem* root, const QString& where) {
             // Typed text must drive the placeholder away.
             expectText(root, where, QStringLiteral("Pricing page, client onboarding\u2026"), false);
         }},
        {QStringLiteral("describe-working"), panel, working, 150, 260,
         [](QQuickItem* root, const QString& where) { expectText(root, where, QStringLiteral("Reading\u2026")); },
         // The client gives up on a silent server after a while: ask again for each theme.
         [working] {
             // This also makes the first request, as nothing above starts one. While a request is
             // still running it is left alone.
             if (!working->working())
                 working->requestStart();
         }},
        {QStringLiteral("describe-failed"), panel, failed, 150, 260,
         [](QQuickItem* root, const QString& where) {
             expectText(root, where, QStringLiteral("That did not work. Try again in a moment."));
         }},
        {QStringLiteral("describe-home"), panel, home, 100, 220,
         [](QQuickItem* root, const QString& where) {
             // The compact form leaves out the question but keeps its button.
             expectText(root, where, QStringLiteral("What are you on right now?"), false);
             expectText(root, where, QStringLiteral("Create threads"));
         }},
        {QStringLiteral("describe-home-nothing-concrete"), panel, vague, 100, 220,
         [](QQuickItem* root, const QString& where) {
             expectText(root, where, QStringLiteral("Nothing concrete to start from yet. Vesk names threads as you work."));
         }},
        {QStringLiteral("describe-choosing-ticked"), panel, choosing, 150, 320, tilesTicked(5)},
        {QStringLiteral("describe-choosing-unticked"), panel, unticked, 100, 300, tilesTicked(3)},
        {QStringLiteral("ai-chat-rows"), "Bezel { AIChatRows { width: body.width - 8; seeing: page.m.seeing; apps: page.m.apps } }",
         &chats, 60, 200,
         [](QQuickItem* root, const QString& where) {
             expectText(root, where, QStringLiteral("Show the name"));
             expectText(root, where, QStringLiteral("ChatGPT"));
         }},
        {QStringLiteral("sees-illustration"), "SeesIllustration { width: body.width }", nullptr, 150, 320,
         [](QQuickItem* root, const QString& where) { expectText(root, where, QStringLiteral("Never")); }},
    };
    for (const Theme3& theme : kThemes)
        for (const Screen& s : screens)
            render(program, s, theme);
    return program.finish();
}
