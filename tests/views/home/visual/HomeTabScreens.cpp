// Renders the Home tab's page under an X server in its main states: the first run,
// the pick-up hero wide and narrow, every thread closed, a long Today with "See all"
// and the day-end line, in light, dark and dark high contrast, to
// <folder>/home/hometab-<state>-<theme>.png, and checks them mechanically: the
// expected texts, none cut that should fit.
//
// usage: hometab_screens <output folder>
#include "model/AppState.h"
#include "model/DayLog.h"
#include "sorting/BrainFixture.h"
#include "views/home/HomeTabView.h"
#include "support/visual/ScreenRender.h"

using namespace vesk;
using namespace vesk::screens;
using namespace vesk::test;

namespace {

// Made-up apps. The same identifiers are used for places, for log entries and for the icons
// registered in main(), so they have to match in all three.
const QString kBrowser = QStringLiteral("org.example.browser");
const QString kEditor = QStringLiteral("org.example.editor");

WorkThread::Location place(const QString& app, const QString& bundleID, const QString& title, const QDateTime& at)
{
    WorkThread::Location loc;
    loc.app = app;
    loc.bundleID = bundleID;
    loc.title = title;
    loc.at = at;
    return loc;
}

// The stores of one run and the page's model over them.
struct Run : BrainFixture {
    // A fill function may create this itself to prepare the day; make() then keeps it. It is
    // declared before page so that the page's model is destroyed first.
    std::unique_ptr<AppState> state;
    std::unique_ptr<HomeTabView> page;

    Run() { start(); }

    void threads(const QList<WorkThread>& list) { addThreads(list); }

    // Entries of today, a few minutes each, oldest first.
    void worked(const QList<std::pair<QString, QString>>& idAndTitle, int minutesEach = 12)
    {
        DayLog& log = brain->dayLog();
        // Done before anything is appended, so that the entries land in today's log and not in
        // that of an earlier day.
        log.rollIfNeeded();
        // The entries follow each other without gaps, from one hour before now. At the default 12
        // minutes, five of them fill the hour and a sixth would end after now; longer lists need a
        // smaller minutesEach.
        QDateTime at = t.clock.now().addSecs(-3600);
        for (const auto& [id, title] : idAndTitle) {
            DayEntry e;
            e.start = at;
            e.end = at.addSecs(60 * minutesEach);
            e.app = id.isEmpty() ? QStringLiteral("Browser") : QStringLiteral("Editor");
            e.bundleID = id.isEmpty() ? kBrowser : kEditor;
            e.title = title;
            // An empty id stands for a window that belongs to no thread: the entry gets the
            // browser as its app and a match that names how it was decided but no thread.
            if (!id.isEmpty())
                e.match = threadMatch(id, Match::Label::confirmed, 1.0, QStringLiteral("rule"));
            else
                e.match.how = QStringLiteral("ai");
            log.day().entries.append(e);
            at = e.end.value();
        }
        log.save();
    }

    // Call after the screen's fill function, so that the model is built over finished stores.
    // narrow is passed as it is and not worked out from the width, so each screen has to give a
    // pair that fits together.
    HomeTabView& make(bool narrow)
    {
        // Keeps a state that the fill function has already edited; a new one here would replace
        // the object holding the closed day.
        if (!state)
            state = std::make_unique<AppState>(t.rt());
        page = std::make_unique<HomeTabView>(HomeTabView::Stores{t.rt(), *brain, *store, *state, *layer, delays},
            HomeTabView::Actions{}, narrow, false);
        return *page;
    }
};

// A thread with a last place also counts as touched at that moment, so the two times cannot
// disagree. Without a place, the record keeps the time makeThreadRecord() gave it.
WorkThread open(const QString& id, const QString& title, std::optional<WorkThread::Location> last = std::nullopt)
{
    WorkThread w = makeThreadRecord(id, title);
    w.lastLocation = last;
    if (last)
        w.lastTouched = last->at;
    return w;
}

WorkThread closed(const QString& id, const QString& title, const QDateTime& at)
{
    WorkThread w = makeThreadRecord(id, title, QStringLiteral("closed"));
    w.closedAt = at;
    return w;
}

struct Screen {
    QString name;
    int width;
    std::function<void(Run&)> fill;
    bool narrow = false;
    // Only presence is tested: a text that should not be on the page goes unnoticed unless it is
    // cut.
    QStringList texts; // shown somewhere on the page
    // Runs once, on the finished model and before the first theme is drawn, for states that a user
    // reaches by acting on the page.
    std::function<void(HomeTabView&)> then = {};
};

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "hometab_screens", QStringLiteral("home"));
    if (program.exitCode)
        return *program.exitCode;
    // Has to come before the first render, so that the two made-up apps have icons to draw.
    program.addIcons({kBrowser, kEditor});

    const QList<Screen> screens = {
        {QStringLiteral("first-run"), 760, [](Run&) {}, false,
            {QStringLiteral("Vesk is on."), QStringLiteral("Waiting for your first window…")}},
        {QStringLiteral("hero-wide"), 960,
            [](Run& r) {
                // The times are spread to fill both sections: one thread touched 15 minutes ago
                // for Today, one touched yesterday for Earlier, and one closed two days ago.
                const QDateTime now = r.t.clock.now();
                r.threads({open(QStringLiteral("launch"), QStringLiteral("Spring launch plan"),
                               place(QStringLiteral("Editor"), kEditor, QStringLiteral("Launch brief v3"), now.addSecs(-900))),
                    open(QStringLiteral("tax"), QStringLiteral("Tax return"),
                        place(QStringLiteral("Browser"), kBrowser, QStringLiteral("Tax portal"), now.addDays(-1))),
                    closed(QStringLiteral("hiring"), QStringLiteral("Hiring loop"), now.addDays(-2))});
                r.worked({{QStringLiteral("launch"), QStringLiteral("Launch brief v3")},
                    {QStringLiteral("launch"), QStringLiteral("Launch budget sheet")}});
            },
            false, {QStringLiteral("Today"), QStringLiteral("Earlier")}},
        {QStringLiteral("hero-narrow"), 620,
            [](Run& r) {
                const QDateTime now = r.t.clock.now();
                // The last place, two hours ago in Browser, supplies the app name on the button.
                // Nothing is logged for today, which is why the line asking to open something is
                // expected as well.
                r.threads({open(QStringLiteral("tax"), QStringLiteral("Tax return"),
                    place(QStringLiteral("Browser"), kBrowser, QStringLiteral("Tax portal"), now.addSecs(-7200)))});
            },
            true, {QStringLiteral("Pick up in Browser"), QStringLiteral("Open something you are working on. Vesk sorts it in a few seconds.")}},
        {QStringLiteral("all-closed"), 960,
            [](Run& r) {
                const QDateTime now = r.t.clock.now();
                // No open thread is left, so the page has nothing to pick up. All four closings,
                // from an hour to three days ago, must fall within the month that the page counts.
                r.threads({closed(QStringLiteral("a"), QStringLiteral("Spring launch plan"), now.addSecs(-3600)),
                    closed(QStringLiteral("b"), QStringLiteral("Tax return"), now.addDays(-1)),
                    closed(QStringLiteral("c"), QStringLiteral("Hiring loop"), now.addDays(-2)),
                    closed(QStringLiteral("d"), QStringLiteral("Offsite agenda"), now.addDays(-3))});
            },
            false, {QStringLiteral("All your threads are closed."), QStringLiteral("Closed"), QStringLiteral("4 this month")}},
        {QStringLiteral("today-see-all"), 960,
            [](Run& r) {
                const QDateTime now = r.t.clock.now();
                QList<WorkThread> list;
                QList<std::pair<QString, QString>> work;
                const QStringList names = {QStringLiteral("Spring launch plan"), QStringLiteral("Tax return"),
                    QStringLiteral("Hiring loop"), QStringLiteral("Offsite agenda"), QStringLiteral("Board deck"),
                    QStringLiteral("Q2 budget"), QStringLiteral("Customer interviews"), QStringLiteral("Release notes")};
                for (int i = 0; i < names.size(); ++i) {
                    const QString id = QStringLiteral("t%1").arg(i);
                    // Each thread is touched a minute earlier than the one before it, from now
                    // back to seven minutes ago, so no two share a time and their order is
                    // definite.
                    list << open(id, names[i], place(QStringLiteral("Editor"), kEditor, names[i] + QStringLiteral(" draft"), now.addSecs(-60 * i)));
                    work.append({id, names[i] + QStringLiteral(" draft")});
                }
                // A ninth thread with work today, but closed. The expected text says 8, so this
                // one must not be counted with the open ones.
                list << closed(QStringLiteral("done"), QStringLiteral("Invoice run"), now.addSecs(-300));
                work.append({QStringLiteral("done"), QStringLiteral("Invoices")});
                r.threads(list);
                // Nine entries of 5 minutes take 45 and end a quarter of an hour before now. At
                // the default 12 they would take 108 and run 48 minutes past it.
                r.worked(work, 5);
            },
            false, {QStringLiteral("See all 8")}},
        {QStringLiteral("day-end"), 960,
            [](Run& r) {
                const QDateTime now = r.t.clock.now();
                r.threads({open(QStringLiteral("launch"), QStringLiteral("Spring launch plan"),
                    place(QStringLiteral("Editor"), kEditor, QStringLiteral("Launch brief v3"), now.addSecs(-900)))});
                // The second entry has an empty id, so the day also holds a window without a
                // thread.
                r.worked({{QStringLiteral("launch"), QStringLiteral("Launch brief v3")}, {QString(), QStringLiteral("Team wiki")}});
                // Created here and not left to make(), because the day must already be closed when
                // the page's model is built.
                r.state = std::make_unique<AppState>(r.t.rt());
                r.state->editToday([&](Day& d) { d.closedAt = now; });
            },
            false, {QStringLiteral("Your day is resting.")}},
        {QStringLiteral("before-you-go"), 960,
            [](Run& r) {
                // 17:30 in Berlin on a Thursday: within the hour before the stop time.
                r.t.clock.advance(8.5 * 3600);
                // Read after the clock has moved, so the thread's last place, at 17:15, and the
                // log entry, from 16:30 to 16:42, fit the new time.
                const QDateTime now = r.t.clock.now();
                r.threads({open(QStringLiteral("launch"), QStringLiteral("Spring launch plan"),
                    place(QStringLiteral("Editor"), kEditor, QStringLiteral("Launch brief v3"), now.addSecs(-900)))});
                r.worked({{QStringLiteral("launch"), QStringLiteral("Launch brief v3")}});
            },
            false, {QStringLiteral("Before you go"), QStringLiteral("Add")},
            [](HomeTabView& m) {
                // Opens the field for a new thread before the name is put in, so that the picture
                // shows it filled and with its Add button.
                m.toggleNewThread();
                m.setNewThreadName(QStringLiteral("Quarterly review"));
            }},
    };

    for (const Screen& screen : screens) {
        // One run and one model serve all the themes of a screen, so what then has changed stays
        // in place for each picture.
        Run run;
        screen.fill(run);
        HomeTabView& model = run.make(screen.narrow);
        if (screen.then)
            screen.then(model);
        for (const Theme3& t : kThemes) {
            // Set before rendering, because the background colour passed below is read from the
            // current theme.
            program.setTheme(t);
            const QString where = QStringLiteral("hometab-") + screen.name + QLatin1Char('-') + QString::fromLatin1(t.name);
            Rendered r = renderItem(program,
                pageSource("HomeTabPage { width: body.width; model: page.m }", screen.width, "windowBackground", 24),
                {{QStringLiteral("m"), QVariant::fromValue<QObject*>(&model)}}, program.theme().surface(), screen.width,
                where);
            // A failed render skips only this theme; the remaining ones are still drawn and
            // checked.
            if (!r)
                continue;
            checkRendered(r, screen.width, where, 100, 2400);
            for (const QString& text : screen.texts)
                expect(showsText(r.root.get(), text), where + QStringLiteral(": shows no \"") + text + QLatin1Char('"'));
            // No item is excused here, so any cut text on this page counts as a failure, also in
            // the narrow state.
            checkNothingCut(r.root.get(), where);
        }
    }
    return program.finish();
}
