// Renders the evening card under an X server in its main states, in light, dark and
// dark high contrast, to <folder>/cards/evening-<state>-<theme>.png, and checks them
// with the design system's screen checks: width, height within bounds, not empty, the
// intended font families in plain text, and no text cut that should fit.
//
// usage: evening_screens <output folder>
#include "model/AppState.h"
#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/History.h"
#include "model/SeenEntry.h"
#include "views/cards/ClosesItself.h"
#include "sorting/BrainFixture.h"
#include "views/cards/EveningActions.h"
#include "views/cards/EveningView.h"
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

QDateTime at(int day, int hour, int minute = 0) { return local(2026, 3, day, hour, minute); }

// One card over its own data folder, brain and stores.
struct Card {
    BrainFixture f;
    std::unique_ptr<AppState> state;
    EveningActions actions;
    std::unique_ptr<EveningView> view;
    QMap<QString, QByteArray> seen;

    explicit Card(const QDateTime& now)
    {
        History::clearDayCache();
        f.t.clock.set(now);
        f.start();
        state = std::make_unique<AppState>(f.t.rt());
        view = std::make_unique<EveningView>(f.t.rt(), *f.brain, *f.store, *state, actions);
    }

    void thread(const QString& id, const QString& title, const QString& app, const QString& bundleID,
        const QString& place, std::optional<QString> note = std::nullopt, bool isNew = false)
    {
        WorkThread t = makeThreadRecord(id, title);
        WorkThread::Location l;
        l.app = app;
        l.bundleID = bundleID;
        l.title = place;
        l.at = f.t.clock.now();
        t.lastLocation = l;
        t.lastTouched = f.t.clock.now().addSecs(-3600);
        if (note)
            t.notes = {{at(4, 17), *note}};
        if (isNew)
            t.startedByTolm = at(5, 9);
        QList<WorkThread> all = f.store->threads();
        all.append(t);
        f.store->setThreads(all);
    }

    void visit(const QString& threadID, const QString& app, const QString& bundleID, const QString& title,
        const QDateTime& start, qint64 seconds)
    {
        DayEntry e;
        e.start = start;
        e.end = start.addSecs(seconds);
        e.app = app;
        e.bundleID = bundleID;
        e.title = title;
        e.match = threadMatch(threadID, Match::Label::confirmed, 1, QStringLiteral("rule"));
        SeenEntry s;
        s.start = start;
        s.end = e.end.value();
        s.seconds = seconds;
        s.app = app;
        s.bundleID = bundleID;
        s.title = title;
        const QString day = dayKey(start);
        seen[day] += s.line() + '\n';
        writeFile(f.t.rt().dataPath(QStringLiteral("seen/%1.jsonl").arg(day)), seen[day]);
        if (day == dayKey(f.t.clock.now())) {
            f.brain->dayLog().day().entries.append(e);
            f.brain->dayLog().save();
        } else {
            const QString path = f.t.rt().dataPath(QStringLiteral("days/%1.json").arg(day));
            DayFile file;
            if (auto old = History::loadDay(f.t.rt(), day))
                file = *old;
            file.entries.append(e);
            writeFile(path, file.encode());
            History::clearDayCache();
        }
    }

    // Six threads of an ordinary day.
    void sixThreads(int day = 5)
    {
        const struct {
            const char* id;
            const char* title;
            const char* app;
            const char* bundle;
            const char* place;
            int minutes;
            const char* note;
            bool isNew;
        } rows[] = {
            {"t1", "Quarterly plan", "Mail", "org.example.mail", "Budget figures for March", 95,
                "Finish the summary and send it to the team before Friday", false},
            {"t2", "Website relaunch", "Browser", "org.example.browser", "Staging preview", 52, nullptr, false},
            {"t3", "Hiring: backend engineer", "Sheet", "org.example.sheet", "Candidates", 31, nullptr, true},
            {"t4", "Invoices for March, including the travel costs of the team offsite in Lisbon", "Editor",
                "org.example.editor", "invoices.txt", 18, nullptr, false},
            {"t5", "Team chat", "Chat", "org.example.chat", "#general", 9, nullptr, false},
            {"t6", "Reading list", "Browser", "org.example.browser", "Articles", 1, nullptr, false},
        };
        int minute = 0;
        for (const auto& r : rows) {
            thread(QString::fromLatin1(r.id), QString::fromUtf8(r.title), QString::fromLatin1(r.app),
                QString::fromLatin1(r.bundle), QString::fromLatin1(r.place),
                r.note ? std::optional<QString>(QString::fromUtf8(r.note)) : std::nullopt, r.isNew);
            visit(QString::fromLatin1(r.id), QString::fromLatin1(r.app), QString::fromLatin1(r.bundle),
                QString::fromLatin1(r.place), at(day, 9, minute), r.minutes * 60);
            minute += 1;
        }
        visit(QStringLiteral("t1"), QStringLiteral("Browser"), QStringLiteral("org.example.browser"),
            QStringLiteral("Bank statements"), at(day, 10, 0), 600);
        visit(QStringLiteral("t1"), QStringLiteral("Sheet"), QStringLiteral("org.example.sheet"),
            QStringLiteral("Budget.xlsx"), at(day, 10, 20), 300);
    }
};

struct Screen {
    QString name;
    std::function<void(Card&)> arrange;
    QDateTime now = at(5, 17, 30);
    int minHeight = 200;
    int maxHeight = 1100;
};

void render(ScreenProgram& program, const Screen& s, const Theme3& t)
{
    program.setTheme(t);
    const QString where = QStringLiteral("evening-") + s.name + QLatin1Char('-') + QString::fromLatin1(t.name);

    Card card(s.now);
    // The rows are in place before the card asks for them.
    if (s.arrange)
        s.arrange(card);
    const Rendered r = renderItem(program, EveningView::viewSource(),
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(card.view.get())}}, program.theme().track(), 520, where,
        std::nullopt, [](QQuickWindow& view) { ViewEnvironment::of(view).setInCard(true); });
    if (!r)
        return;
    checkRendered(r, 520, where, s.minHeight, s.maxHeight);
    checkTexts(r.root.get(), where);
    // The long invoice title is meant to be cut in its row.
    checkNothingCut(r.root.get(), where, [](QQuickItem* item) {
        return item->property("text").toString().startsWith(QStringLiteral("Invoices for March"));
    });
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "evening_screens", QStringLiteral("cards"));
    if (program.exitCode)
        return *program.exitCode;
    program.addIcons({QStringLiteral("org.example.mail"), QStringLiteral("org.example.browser"),
        QStringLiteral("org.example.editor"), QStringLiteral("org.example.sheet"), QStringLiteral("org.example.chat")});

    const QString t1 = QStringLiteral("t1");
    const QString t2 = QStringLiteral("t2");
    const QList<Screen> screens{
        {QStringLiteral("six-rows"), [](Card& c) { c.sixThreads(); }},
        {QStringLiteral("hovered-row"), [t2](Card& c) {
             c.sixThreads();
             c.view->appeared();
             c.view->setHover(true, t2);
         }},
        {QStringLiteral("note-field"), [t2](Card& c) {
             c.sixThreads();
             c.view->appeared();
             c.view->openNoteField(t2);
             c.view->setDraftText(t2, QStringLiteral("Ask Mo about the staging DNS"));
         }},
        {QStringLiteral("choosing"), [](Card& c) {
             c.sixThreads();
             c.view->appeared();
             c.view->toggleChoosing();
         }},
        {QStringLiteral("closed-undo"), [t2](Card& c) {
             c.sixThreads();
             c.view->appeared();
             c.view->closeThread(t2);
             c.view->closeThread(QStringLiteral("t5"));
         }},
        {QStringLiteral("heavy-with-note"), [](Card& c) {
             c.sixThreads();
             c.view->appeared();
             c.view->revealAll();
             c.view->tapFeeling(QStringLiteral("heavy"));
         }},
        {QStringLiteral("week"), [](Card& c) {
             c.sixThreads(3);
             c.visit(QStringLiteral("t2"), QStringLiteral("Browser"), QStringLiteral("org.example.browser"),
                 QStringLiteral("Launch checklist"), at(6, 9), 2400);
             c.visit(QStringLiteral("t3"), QStringLiteral("Sheet"), QStringLiteral("org.example.sheet"),
                 QStringLiteral("Candidates"), at(6, 11), 1200);
             WorkThread closed = makeThreadRecord(QStringLiteral("t9"), QStringLiteral("Office move"), QStringLiteral("closed"));
             closed.closedAt = at(4, 16);
             QList<WorkThread> all = c.f.store->threads();
             all.append(closed);
             c.f.store->setThreads(all);
         },
            at(6, 17, 30)},
        {QStringLiteral("empty-paused-earlier"), [](Card& c) {
             c.f.t.clock.set(at(5, 14, 5));
             c.f.brain->pause(true);
             c.f.brain->unpause();
             c.f.t.clock.set(at(5, 17, 30));
         },
            at(5, 17, 30), 150},
        {QStringLiteral("done"), [](Card& c) {
             c.sixThreads();
             c.view->appeared();
             c.view->closeDay();
         },
            at(5, 17, 30), 150, 400},
    };
    (void)t1;

    for (const Screen& s : screens)
        for (const Theme3& t : kThemes)
            render(program, s, t);

    return program.finish();
}
