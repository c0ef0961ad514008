// Renders the home tab's Earlier section and closed list, and the Reflect tab with a
// week of data (the week box in one row at a 900-wide window's page width and in two
// rows at an 860-wide one's), in light, dark and dark high contrast, to
// <folder>/home/<state>-<theme>.png, and checks them mechanically: height bounds, fonts,
// no text cut, and which parts show.
//
// usage: home_rows_screens <output folder>
#include "model/ThreadStore.h"
#include "support/TestRuntime.h"
#include "views/home/ClosedList.h"
#include "views/home/EarlierSection.h"
#include "views/home/HomeRowList.h"
#include "views/home/HomeRows.h"
#include "views/home/reflect/ReflectTabView.h"
#include "views/threads/OpenThreadID.h"
#include "support/visual/ScreenRender.h"

using namespace vesk;
using namespace vesk::screens;
using namespace vesk::test;

namespace {

const QString kMail = QStringLiteral("org.example.mail");
const QString kBrowser = QStringLiteral("org.example.browser");
const QString kEditor = QStringLiteral("org.example.editor");
const QString kSheet = QStringLiteral("org.example.sheet");

// A five-minute visit, so a start of 10:00 gives an end of 10:05, already matched to its thread by
// id. The id is plain text that nothing here compares with the threads, so a typo would quietly
// tie the visit to an unknown thread.
DayEntry entry(const QString& threadID, const QString& app, const QString& bundleID, const QString& title,
    const QDateTime& start)
{
    DayEntry e;
    e.start = start;
    e.end = start.addSecs(300);
    e.app = app;
    e.bundleID = bundleID;
    e.title = title;
    e.match.kind = Match::Kind::thread;
    e.match.threadID = threadID;
    return e;
}

WorkThread thread(const QString& id, const QString& title, const QString& status = QStringLiteral("open"))
{
    WorkThread t;
    t.id = id;
    t.title = title;
    t.status = status;
    t.named = true;
    return t;
}

WorkThread::Location place(const QString& app, const QString& bundleID, const QString& title)
{
    WorkThread::Location l;
    l.app = app;
    l.bundleID = bundleID;
    l.title = title;
    return l;
}

// One picture to take: body is the QML that reads its model as page.m, and the two heights are the
// limits handed to checkRendered. The model pointer owns nothing; the models are children of
// program.app and so live through the whole render loop.
struct Screen {
    QString name;
    QByteArray body;
    QObject* model;
    int width;
    int minHeight;
    int maxHeight;
    std::function<void(QQuickItem*, const QString&)> check;
};

// The item has to exist in both cases. With expected false a hidden item passes, but one that
// can't be found fails, so a renamed object can't pass for a part that is rightly hidden.
void shows(QQuickItem* root, const char* name, bool expected, const QString& where)
{
    QQuickItem* item = findItem(root, QString::fromLatin1(name));
    expect(item && reallyVisible(item) == expected,
        QStringLiteral("%1: %2 should %3").arg(where, QString::fromLatin1(name), expected ? "show" : "not show"));
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "home_rows_screens", QStringLiteral("home"));
    if (program.exitCode)
        return *program.exitCode;
    program.addIcons({kMail, kBrowser, kEditor, kSheet});

    // The times of visits and closings are counted from this fixed moment, but the Reflect days
    // and week names further down are dates written by hand to match it, so moving the clock means
    // rewriting them too.
    TestRuntime t(local(2026, 3, 12, 10, 0)); // a Thursday
    const QDateTime now = t.clock.now();
    ThreadStore store(t.rt());
    OpenThreadID openTabs;
    QList<Screen> screens;

    // The home tab's rows: three threads in play, two resting, and closed ones.
    WorkThread launch = thread(QStringLiteral("launch"), QStringLiteral("Spring launch page"));
    launch.lastLocation = place(QStringLiteral("Browser"), kBrowser, QStringLiteral("Launch checklist"));
    WorkThread taxes = thread(QStringLiteral("taxes"), QStringLiteral("Taxes 2025"));
    taxes.lastLocation = place(QStringLiteral("Sheet"), kSheet, QStringLiteral("Deductions.ods"));
    WorkThread hiring = thread(QStringLiteral("hiring"), QStringLiteral("Hiring a designer"));
    WorkThread garden = thread(QStringLiteral("garden"), QStringLiteral("Garden shed plans"));
    garden.lastLocation = place(QStringLiteral("Editor"), kEditor, QStringLiteral("shed.md"));
    // The cut check at the end lets texts beginning with "Conference talk" end in an ellipsis, so
    // this title and that check have to change together.
    WorkThread talk = thread(QStringLiteral("talk"),
        QStringLiteral("Conference talk about the long history of small tools and why they last"));
    talk.lastLocation = place(QStringLiteral("Mail"), kMail, QStringLiteral("Re: your proposal"));
    QList<WorkThread> closed;
    // The number is how many days ago the thread was closed, less another half hour: 0 gives 09:30
    // today, 3 gives 09:30 on 9 March. The order is newest first, and the mid() calls below depend
    // on it to pick the latest two or three.
    for (const auto& [id, title, days] : {std::tuple{"q1", "Quarterly report", 0}, std::tuple{"move", "Office move", 1},
             std::tuple{"vat", "VAT return", 3}, std::tuple{"site", "Old website", 9}}) {
        WorkThread c = thread(QString::fromLatin1(id), QString::fromLatin1(title), QStringLiteral("closed"));
        c.closedAt = now.addDays(-days).addSecs(-1800);
        closed.append(c);
    }
    store.setThreads(QList<WorkThread>{launch, taxes, hiring, garden, talk} + closed);

    // Visits per thread, newest first: the three of launch start at 10:00, 09:50 and 09:40
    // yesterday. The hiring thread has neither a key here nor a last location, so its row has no
    // place to go by.
    History::PlacesByThread entries{
        {QStringLiteral("launch"),
            {entry("launch", "Browser", kBrowser, "Launch checklist", now.addDays(-1)),
                entry("launch", "Mail", kMail, "Copy review", now.addDays(-1).addSecs(-600)),
                entry("launch", "Editor", kEditor, "hero.txt", now.addDays(-1).addSecs(-1200))}},
        {QStringLiteral("taxes"), {entry("taxes", "Sheet", kSheet, "Deductions.ods", now.addDays(-2))}},
        {QStringLiteral("garden"), {entry("garden", "Editor", kEditor, "shed.md", now.addDays(-6))}},
        {QStringLiteral("talk"), {entry("talk", "Mail", kMail, "Re: your proposal", now.addDays(-8))}},
    };
    History::PlacesByThread places{
        {QStringLiteral("launch"), entries.value(QStringLiteral("launch")).mid(0, 2)},
        {QStringLiteral("taxes"), entries.value(QStringLiteral("taxes"))},
    };
    // Made after setThreads, because the context takes its threads from the store. The five home
    // models below share this one object, so their rows come from the same data.
    const HomeRows rows(HomeRows::Context{store.threads(), places, entries, QStringLiteral("taxes"), std::nullopt, now, {}});

    // The fold state lives here in main, and the model reads and writes it through two lambdas
    // that hold it by reference, so it can't move into a scope that ends before the render loop.
    // Each model has a flag of its own, so unfolding one leaves the others as they are.
    bool restingOpen = true;
    auto* earlier = new EarlierSection(store, openTabs, t.clock, [&] { return restingOpen; }, [&](bool v) { restingOpen = v; },
        &program.app);
    // Five threads are given and two of them named as resting, which leaves the 5 - 2 = 3 that the
    // caption check below looks for. Another open thread would change that text.
    earlier->update({launch, taxes, hiring, garden, talk}, {QStringLiteral("garden"), QStringLiteral("talk")}, rows);
    screens.append({QStringLiteral("earlier-resting-open"), "EarlierSection { width: parent.width; model: page.m }", earlier,
        640, 300, 520, [](QQuickItem* root, const QString& where) {
            shows(root, "earlierRule", true, where);
            shows(root, "earlierFold", true, where);
            expect(showsText(root, QStringLiteral("3 open")), where + QStringLiteral(": no caption"));
        }});

    bool restingClosed = false;
    auto* allResting = new EarlierSection(store, openTabs, t.clock, [&] { return restingClosed; },
        [&](bool v) { restingClosed = v; }, &program.app);
    allResting->update({garden, talk}, {QStringLiteral("garden"), QStringLiteral("talk")}, rows);
    screens.append({QStringLiteral("earlier-all-resting"), "EarlierSection { width: parent.width; model: page.m }",
        allResting, 640, 60, 140, [](QQuickItem* root, const QString& where) {
            shows(root, "earlierRule", false, where);
            shows(root, "earlierFold", true, where);
        }});

    bool closedFolded = false;
    auto* closedList = new ClosedList(store, openTabs, t.clock, [&] { return closedFolded; },
        [&](bool v) { closedFolded = v; }, &program.app);
    // Three closed threads are enough for the see-all button, whose text counts them all. The
    // closed-two screen below covers the other side, where two threads must show no button.
    closedList->update(closed.mid(0, 3), rows);
    screens.append({QStringLiteral("closed-folded"), "ClosedList { width: parent.width; model: page.m }", closedList, 640,
        100, 200, [](QQuickItem* root, const QString& where) {
            shows(root, "closedSeeAll", true, where);
            expect(showsText(root, QStringLiteral("See all 3")), where + QStringLiteral(": no \"See all 3\""));
        }});

    bool closedAll = true;
    auto* closedOpen = new ClosedList(store, openTabs, t.clock, [&] { return closedAll; }, [&](bool v) { closedAll = v; },
        &program.app);
    closedOpen->update(closed, rows);
    screens.append({QStringLiteral("closed-unfolded"), "ClosedList { width: parent.width; model: page.m }", closedOpen, 640,
        200, 330, [](QQuickItem* root, const QString& where) {
            expect(showsText(root, QStringLiteral("Show fewer")), where + QStringLiteral(": no \"Show fewer\""));
        }});

    bool twoFolded = false;
    auto* closedTwo = new ClosedList(store, openTabs, t.clock, [&] { return twoFolded; }, [&](bool v) { twoFolded = v; },
        &program.app);
    closedTwo->update(closed.mid(0, 2), rows);
    screens.append({QStringLiteral("closed-two"), "ClosedList { width: parent.width; model: page.m }", closedTwo, 640, 80,
        160, [](QQuickItem* root, const QString& where) { shows(root, "closedSeeAll", false, where); }});

    // The Reflect tab over a week of data: today, yesterday and Tuesday, one day with
    // more lines than it shows, last week's Friday below.
    ReflectData week;
    {
        auto row = [&](const WorkThread& th, qint64 seconds, QList<DayEntry> tabs = {}, bool isClosed = false,
                       bool isNew = false) {
            ReflectData::Row r;
            r.thread = th;
            r.seconds = seconds;
            r.tabs = std::move(tabs);
            r.closed = isClosed;
            r.new_ = isNew;
            return r;
        };
        WorkThread fresh = thread(QStringLiteral("fresh"), QStringLiteral("Newsletter ideas"));
        // The four rows cover different kinds of time: 1 h 30 min, 25 min, half a minute on a
        // thread marked new, and zero on a closed one. The new thread isn't in the store, only in
        // this data.
        ReflectData::Day today{QStringLiteral("2026-03-12"), QStringLiteral("Today"), QStringLiteral("Thursday"),
            {row(launch, 5400, entries.value(QStringLiteral("launch"))), row(taxes, 1500, entries.value(QStringLiteral("taxes"))),
                row(fresh, 30, {}, false, true), row(closed[0], 0, {}, true)}};
        ReflectData::Day yesterday{QStringLiteral("2026-03-11"), QStringLiteral("Yesterday"), QStringLiteral("Wednesday"),
            {row(talk, 2700, entries.value(QStringLiteral("talk"))), row(closed[1], 600, {}, true)}};
        ReflectData::Day tuesday{QStringLiteral("2026-03-10"), QStringLiteral("Tuesday 10 March"), std::nullopt, {}};
        // Nine rows falling by five minutes each, from 3000 seconds for task 1 to 3000 - 300 * 8 =
        // 600 for task 9. Nine is also the number in the "See all 9" check.
        for (int i = 0; i < 9; ++i)
            tuesday.rows.append(row(thread(QStringLiteral("t%1").arg(i), QStringLiteral("Small task %1").arg(i + 1)),
                3000 - 300 * i));
        // Before this week's Monday, 9 March, so it belongs to the week before. It has to stay
        // last in days, as the reflect-no-week screen takes it with last().
        ReflectData::Day friday{QStringLiteral("2026-03-06"), QStringLiteral("Friday 6 March"), std::nullopt,
            {row(garden, 4000, entries.value(QStringLiteral("garden")))}};
        week.days = {today, yesterday, tuesday, friday};
        // Figures written in by hand, not summed from the rows above. 1234 is over a thousand, so
        // the check for "1,234" can tell whether the digits are grouped.
        week.week = ReflectData::Week{1234, 12, 2, 5, 32400 + 900, QStringLiteral("Spring launch page"),
            QStringLiteral("Monday to Thursday")};
        week.weekNames = {QStringLiteral("2026-03-09"), QStringLiteral("2026-03-10"), QStringLiteral("2026-03-11"),
            QStringLiteral("2026-03-12")};
    }
    // The inner lambda keeps its own copy of the data, so a view doesn't depend on how long the
    // object passed in lives. Each call makes a new view, owned by program.app.
    const auto reflect = [&](const ReflectData& data) {
        return new ReflectTabView(t.rt(), [data] { return data; }, {}, &program.app);
    };
    // The page widths of a 900- and an 860-wide window (sidebar 200, margins 36).
    screens.append({QStringLiteral("reflect-week-900"), "ReflectTabPage { width: parent.width; model: page.m }",
        reflect(week), 628 + 24, 900, 1500, [](QQuickItem* root, const QString& where) {
            // Both layouts have to be there as items at either width, one of them hidden, since
            // shows() fails on a missing one.
            shows(root, "weekOneRow", true, where);
            shows(root, "weekTwoRows", false, where);
            expect(showsText(root, QStringLiteral("See all 9")), where + QStringLiteral(": no \"See all 9\""));
            expect(showsText(root, QStringLiteral("1,234")), where + QStringLiteral(": no grouped tabs figure"));
        }});
    // 860 - 200 - 2 * 36 = 588, against 628 for the 900-wide window: these 40 less must turn the
    // week box from one row to two.
    screens.append({QStringLiteral("reflect-week-860"), "ReflectTabPage { width: parent.width; model: page.m }",
        reflect(week), 588 + 24, 900, 1600, [](QQuickItem* root, const QString& where) {
            shows(root, "weekOneRow", false, where);
            shows(root, "weekTwoRows", true, where);
        }});
    // There is one day, so the list isn't empty, but it is last week's, and week and weekNames
    // stay at their defaults. The page must then show its empty state and no week box.
    ReflectData lastWeekOnly;
    lastWeekOnly.days = {week.days.last()};
    screens.append({QStringLiteral("reflect-no-week"), "ReflectTabPage { width: parent.width; model: page.m }",
        reflect(lastWeekOnly), 628 + 24, 120, 260, [](QQuickItem* root, const QString& where) {
            shows(root, "reflectEmpty", true, where);
            shows(root, "weekBox", false, where);
        }});

    for (const Screen& s : screens) {
        for (const Theme3& theme : kThemes) {
            program.setTheme(theme);
            const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(theme.name);
            Rendered r = renderItem(program, pageSource(s.body, s.width, "windowBackground"), {{QStringLiteral("m"),
                QVariant::fromValue<QObject*>(s.model)}}, program.theme().windowBackground(), s.width, where);
            if (!r)
                continue;
            checkRendered(r, s.width, where, s.minHeight, s.maxHeight);
            checkTexts(r.root.get(), where);
            checkNothingCut(r.root.get(), where, [](QQuickItem* item) {
                // A long title may end in an ellipsis, and so may a week cell's detail
                // (its whole text is the help), as at a 900-wide window.
                return item->property("text").toString().startsWith(QLatin1String("Conference talk"))
                    || item->objectName() == QLatin1String("weekDetail");
            });
            // Calling an empty std::function would throw, so this test lets a screen do without a
            // check of its own.
            if (s.check)
                s.check(r.root.get(), where);
        }
    }
    return program.finish();
}
