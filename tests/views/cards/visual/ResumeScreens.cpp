// Renders the resume card under an X server in its main states, in light, dark and
// dark high contrast, to <folder>/cards/resume-<state>-<theme>.png, over a real engine
// and stores on the fake platform, and checks each with the design system's screen
// checks: width, height within bounds, not empty, the intended fonts in plain text.
//
// usage: resume_screens <output folder>
#include "sorting/BrainFixture.h"

#include "model/AppState.h"
#include "views/cards/ResumeActions.h"
#include "views/cards/ResumeModel.h"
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

// One state of the card: its engine, stores and model, kept for the whole run.
struct Card : BrainFixture {
    std::unique_ptr<AppState> state;
    ResumeActions actions;
    std::unique_ptr<ResumeModel> model;
    QString name;
    int maxHeight = 700;

    WorkThread thread(const QString& id, const QString& title, int minutesAgo, const QString& bundleID,
        const QString& app, const QString& place)
    {
        WorkThread t = makeThreadRecord(id, title);
        WorkThread::Location loc;
        loc.app = app;
        loc.bundleID = bundleID;
        loc.title = place;
        loc.at = t_now().addSecs(-60 * minutesAgo);
        t.lastLocation = loc;
        t.lastTouched = loc.at;
        return t;
    }
    QDateTime t_now() { return t.clock.now(); }

    // Sorts every window into the thread whose id starts its title ("a: …").
    void sortByTitle()
    {
        sorter.answer = [](const Sighting& s) {
            const QString title = s.title.value_or(QString());
            const qsizetype colon = title.indexOf(QLatin1Char(':'));
            if (colon > 0)
                return threadMatch(title.left(colon), Match::Label::seen, 0.9, "words");
            return kindMatch(Match::Kind::unknown, "ai");
        };
    }

    void make()
    {
        if (!brain)
            start();
        if (!state) {
            state = std::make_unique<AppState>(t.rt());
            state->editPrefs([](Preferences& p) { p.setupDone = true; });
        }
        model = std::make_unique<ResumeModel>(
            ResumeModel::Stores{t.rt(), *brain, *store, *state, *layer, nullptr}, &actions);
        // No account here: the card as a build without the backend shows it, whatever this build names.
        model->setBackendConfigured(false);
    }
};

Sighting window(Card& c, const QString& app, const QString& bundleID, const QString& title)
{
    return c.at(app, bundleID, title);
}

void render(ScreenProgram& program, Card& c, const Theme3& t)
{
    program.setTheme(t);
    const QString where = QStringLiteral("resume-") + c.name + QLatin1Char('-') + QString::fromLatin1(t.name);
    const int width = 560 + 24;
    const QByteArray page = "import QtQuick\nimport Vesk.Design\nimport Vesk.Views\n"
                            "Rectangle { id: page; property var m; color: Design.windowBackground; width: "
        + QByteArray::number(width)
        + "; implicitHeight: card.height + 24\n"
          "Loader { id: card; x: 12; y: 12; width: page.width - 24; height: item ? item.implicitHeight : 0\n"
          "  Component.onCompleted: setSource(\"qrc:/vesk/cards/qml/ResumeView.qml\", {\"model\": page.m}) } }";
    const Rendered r = renderItem(program, {page, QStringLiteral("ResumeScreen.qml")},
        {{QStringLiteral("m"), QVariant::fromValue<QObject*>(c.model.get())}}, program.theme().windowBackground(), width,
        where, std::nullopt, [](QQuickWindow& view) { ViewEnvironment::of(view).setInCard(true); });
    if (!r)
        return;
    checkRendered(r, width, where, 120, c.maxHeight);
    checkTexts(r.root.get(), where);
}

const QString browser = QStringLiteral("org.example.browser");
const QString editor = QStringLiteral("org.example.editor");
const QString mail = QStringLiteral("org.example.mail");

// The healthy card: in the hero's window now, with its tabs, three other threads and
// a tab that is in no thread.
void healthy(Card& c, bool longTitles)
{
    const QString heroTitle = longTitles
        ? QStringLiteral("Quarterly planning for the northern region with every department and the board review")
        : QStringLiteral("Quarterly plan");
    const QString rtl = QStringLiteral("\u05d3\u05d5\u05d7 \u05e8\u05d1\u05e2\u05d5\u05e0\u05d9 \u05dc\u05d4\u05e0\u05d4\u05dc\u05d4");
    c.addThreads({c.thread("a", heroTitle, 30, browser, QStringLiteral("Browser"), QStringLiteral("a: Budget")),
        c.thread("b", longTitles ? rtl : QStringLiteral("Hiring the new designer"), 90, mail, QStringLiteral("Mail"),
            QStringLiteral("b: Candidates")),
        c.thread("c", QStringLiteral("Conference talk"), 240, editor, QStringLiteral("Editor"), QStringLiteral("c: Slides")),
        c.thread("d", QStringLiteral("Tax return"), 400, browser, QStringLiteral("Browser"), QStringLiteral("d: Forms"))});
    c.sortByTitle();
    c.start();
    c.visit(window(c, QStringLiteral("Browser"), browser, QStringLiteral("Loose page about nothing")), 30);
    c.visit(window(c, QStringLiteral("Editor"), editor, QStringLiteral("c: Slides")), 30);
    c.visit(window(c, QStringLiteral("Mail"), mail, QStringLiteral("a: Figures from Priya")), 30);
    c.visit(window(c, QStringLiteral("Editor"), editor, QStringLiteral("a: Summary draft")), 30);
    c.stay(window(c, QStringLiteral("Browser"), browser,
               longTitles ? QStringLiteral("a: ") + rtl + QStringLiteral(" and a very long page title that does not fit")
                          : QStringLiteral("a: Budget")),
        60);
    c.settle();
    c.make();
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "resume_screens", QStringLiteral("cards"));
    if (program.exitCode)
        return *program.exitCode;
    program.addIcons({mail, browser, editor});

    std::vector<std::unique_ptr<Card>> cards;
    const auto add = [&](const QString& name, const std::function<void(Card&)>& setUp) {
        auto c = std::make_unique<Card>();
        c->name = name;
        setUp(*c);
        cards.push_back(std::move(c));
    };

    add(QStringLiteral("healthy"), [](Card& c) { healthy(c, false); });
    add(QStringLiteral("long-rtl"), [](Card& c) { healthy(c, true); });
    add(QStringLiteral("tab-choice"), [](Card& c) {
        healthy(c, false);
        c.state->setLastMissed(QStringLiteral(
            "The page opened, but the window it was in is gone, so Vesk opened it in a new window instead."));
        c.model->statusChoose();
    });
    add(QStringLiteral("paused"), [](Card& c) {
        healthy(c, false);
        c.brain->pause(false);
        c.settle();
        c.model->refresh();
    });
    add(QStringLiteral("no-permission"), [](Card& c) {
        healthy(c, false);
        c.t.env.vars.insert(QStringLiteral("TOLM_SHOW_NO_ACCESS"), QStringLiteral("1"));
        c.window.trusted = false;
        c.layer->tick();
        c.settle();
        c.model->refresh();
    });
    add(QStringLiteral("rest-row"), [](Card& c) {
        c.t.clock.set(local(2026, 3, 5, 18, 5));
        healthy(c, false);
    });
    add(QStringLiteral("before-you-go"), [](Card& c) {
        c.t.clock.set(local(2026, 3, 5, 17, 10));
        c.addThreads({c.thread("a", QStringLiteral("Quarterly plan"), 30, browser, QStringLiteral("Browser"),
                          QStringLiteral("Budget")),
            c.thread("b", QStringLiteral("Hiring the new designer"), 90, mail, QStringLiteral("Mail"),
                QStringLiteral("Candidates"))});
        c.make();
    });
    add(QStringLiteral("all-closed"), [](Card& c) {
        WorkThread one = c.thread("x", QStringLiteral("Spring newsletter"), 600, mail, QStringLiteral("Mail"),
            QStringLiteral("Draft"));
        one.status = QStringLiteral("closed");
        one.closedAt = c.t_now().addSecs(-3600);
        WorkThread two = c.thread("y", QStringLiteral("Office move"), 3000, browser, QStringLiteral("Browser"),
            QStringLiteral("Floor plan"));
        two.status = QStringLiteral("dropped");
        two.closedAt = c.t_now().addDays(-1);
        c.addThreads({one, two});
        c.make();
    });
    add(QStringLiteral("first-thread"), [](Card& c) { c.make(); });
    // The body's blocks at once: an undo offer, a reopened thread and the question.
    add(QStringLiteral("blocks"), [](Card& c) {
        c.maxHeight = 760;
        WorkThread closed = c.thread("r", QStringLiteral("Spring newsletter"), 600, mail, QStringLiteral("Mail"),
            QStringLiteral("Draft"));
        closed.status = QStringLiteral("closed");
        closed.closedAt = c.t_now().addDays(-3);
        c.addThreads({c.thread("a", QStringLiteral("Quarterly plan"), 30, browser, QStringLiteral("Browser"),
                          QStringLiteral("Budget")),
            closed});
        c.actions.questionAction = [] { return std::make_unique<QuestionActions>(); };
        c.start();
        c.brain->offerUndo(QStringLiteral("Moved \u201cBudget\u201d to Quarterly plan."), [] {});
        c.brain->noteReopened(QStringLiteral("r"));
        c.brain->setQuestion(Brain::Stuck::unreadable(QStringLiteral("Editor"), editor, c.t_now().addSecs(-600)));
        c.make();
    });

    for (auto& c : cards)
        for (const Theme3& t : kThemes)
            render(program, *c, t);

    return program.finish();
}
