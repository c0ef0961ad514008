// Renders the thread heads, names, switches, rows and the resting fold under an X
// server in their states, in light, dark and dark high contrast, to
// <folder>/threads/<view>-<state>-<theme>.png, and checks them with the design
// system's screen checks.
//
// usage: thread_row_screens <output folder>
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeEnvironment.h"
#include "views/threads/HomeThreadRow.h"
#include "views/threads/LookingSwitch.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/OtherThreadRow.h"
#include "views/threads/RestingFold.h"
#include "views/threads/ThreadHero.h"
#include "views/threads/ThreadName.h"
#include "views/threads/ThreadTabs.h"
#include "views/ViewTypes.h"
#include "support/visual/ScreenRender.h"

#include <QQuickItem>

#include <functional>

using namespace vesk;
using namespace vesk::screens;

namespace {

// One screen: its QML (the page has `property var m`), the model, the width, the
// bounds of its height and whether a text in it may be cut.
struct Screen {
    // The part of the label before the theme: "home-long" in a theme called "dark" becomes
    // "home-long-dark". Names must differ between screens, or their labels coincide. The append
    // calls below fill these fields by position, so a new field in the middle shifts the values
    // after it.
    QString name;
    QByteArray qml;
    // A plain pointer that the screen does not delete. One object serves the screen in every
    // theme, so a state set on it before the loop carries through its pictures.
    QObject* model = nullptr;
    int width = 420;
    int minHeight = 10;
    int maxHeight = 200;
    // Turns off checkNothingCut alone; the height bounds, the text check and the screen's own
    // check still apply.
    bool mayCut = false;
    // Further checks of the rendered screen.
    std::function<void(QQuickItem*, const QString&)> check;
};

// A local time in March 2026: at(5, 14, 2) is 14:02 on Thursday 5 March.
QDateTime at(int day, int hour, int minute) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); }

// A finished visit of ten minutes: one that starts at 14:02 ends at 14:12. The match names thread
// t1 whatever thread the entry is later shown for.
DayEntry entry(const QString& title, const QString& bundleID, const QString& app, QDateTime start)
{
    DayEntry e;
    e.start = start;
    e.end = start.addSecs(600);
    e.app = app;
    e.bundleID = bundleID;
    e.title = title;
    e.match.kind = Match::Kind::thread;
    e.match.threadID = QStringLiteral("t1");
    e.match.how = QStringLiteral("rule");
    return e;
}

// Searches the whole object tree below the root by objectName and yields null if no QQuickItem has
// that name, so callers test the result before they use it.
QQuickItem* named(QQuickItem* root, const char* name)
{
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}

void render(ScreenProgram& program, const Screen& s, const Theme3& t)
{
    // Goes first because the surface colour handed to renderItem is read from the program's theme.
    program.setTheme(t);
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);
    const Rendered r = renderItem(program, pageSource(s.qml, s.width),
        {{QStringLiteral("m"), QVariant::fromValue(s.model)}}, program.theme().surface(), s.width, where);
    if (!r)
        return;
    checkRendered(r, s.width, where, s.minHeight, s.maxHeight);
    checkTexts(r.root.get(), where);
    // Runs for screens that may cut text too, as it stands outside the mayCut test. An empty
    // function has to be skipped, since calling it would throw.
    if (s.check)
        s.check(r.root.get(), where);
    if (!s.mayCut)
        checkNothingCut(r.root.get(), where);
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "thread_row_screens", QStringLiteral("threads"));
    // Tests whether a code is present, not its value, so a present 0 ends the run as well, before
    // anything is built or drawn.
    if (program.exitCode)
        return *program.exitCode;
    program.addIcons({QStringLiteral("org.example.mail"), QStringLiteral("org.example.browser"),
        QStringLiteral("org.example.editor"), QStringLiteral("org.example.sheet")});

    // Now is Thursday 5 March 2026, 15:00. The other dates are set against it: at(5, 14, 2) is 58
    // minutes ago, at(4, 16, 0) yesterday, at(3, 9, 0) Tuesday. Moving the clock would put the
    // hand-written labels, such as "yesterday" and "Tue", out of step with the data.
    FakeClock clock(at(5, 15, 0));
    FakeEnvironment env;
    // Filled in before the Runtime is constructed with this environment. Data and settings get
    // separate folders below the program's temp folder.
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), program.temp.filePath(QStringLiteral("data")));
    Runtime runtime(clock, env, program.temp.filePath(QStringLiteral("settings")));
    ThreadStore threads(runtime);

    const QString mail = QStringLiteral("org.example.mail");
    const QString browser = QStringLiteral("org.example.browser");
    WorkThread plan;
    plan.id = QStringLiteral("t1");
    plan.title = QStringLiteral("Quarterly plan");
    plan.lastLocation = WorkThread::Location{QStringLiteral("Mail"), mail, QStringLiteral("Inbox \u2013 figures for March"),
        {}, at(5, 14, 2), {}, {}};
    plan.lastTouched = at(5, 14, 2);
    WorkThread longOne;
    longOne.id = QStringLiteral("t2");
    // 72 characters: on a page 420 wide that leaves under 6 units for each, too little for one
    // line at size 15.
    longOne.title = QStringLiteral("Migrating the billing reports to the new data warehouse before the audit");
    longOne.lastLocation = WorkThread::Location{QStringLiteral("Google Chrome"), browser,
        QStringLiteral("Warehouse schema \u2013 a very long page title that cannot fit in the row at all"), {},
        at(4, 16, 0), {}, {}};
    longOne.lastTouched = at(4, 16, 30);
    WorkThread rtl;
    rtl.id = QStringLiteral("t3");
    // Hebrew letters, so the title runs right to left. This thread has a last touch but no place.
    rtl.title = QStringLiteral("\u05ea\u05db\u05e0\u05d9\u05ea \u05e8\u05d1\u05e2\u05d5\u05e0\u05d9\u05ea");
    rtl.lastTouched = at(3, 9, 0);
    WorkThread started;
    started.id = QStringLiteral("t4");
    started.title = QStringLiteral("Vendor contract");
    // The one time this thread has: neither a place nor a last touch is set, which gives the rows
    // below their barest case.
    started.startedByTolm = at(5, 10, 0);
    threads.setThreads({plan, longOne, rtl, started});

    const QList<DayEntry> four{
        entry(QStringLiteral("Inbox \u2013 figures for March"), mail, QStringLiteral("Mail"), at(5, 14, 2)),
        entry(QStringLiteral("Quarterly plan draft.odt"), QStringLiteral("org.example.editor"), QStringLiteral("Writer"),
            at(5, 13, 10)),
        entry(QStringLiteral("Budget 2026.ods"), QStringLiteral("org.example.sheet"), QStringLiteral("Sheets"), at(5, 12, 0)),
        entry(QStringLiteral("Travel policy \u2013 Company wiki"), browser, QStringLiteral("Browser"), at(4, 16, 0)),
    };

    // Shared by the tabs in the hero and in the Home row, which are not toggled here. The
    // other-thread rows get one each.
    OpenThreadID openID;
    QList<Screen> screens;

    // The switch: on, paused, off hours, spread, small without a label.
    const auto switchScreen = [&](const QString& state, bool on, bool labelled, bool after, bool spread, bool small,
                                  std::optional<LookingSwitch::OffHours> off, std::optional<QString> paused) {
        auto* s = new LookingSwitch([] {}, &program.app);
        s->setOn(on);
        s->setLabelled(labelled);
        s->setLabelAfter(after);
        s->setSpread(spread);
        s->setSmall(small);
        s->setOffHours(std::move(off));
        s->setPausedLabel(std::move(paused));
        // Unlabelled, the switch sits beside a heading of its caller.
        const QByteArray qml = spread ? "LookingSwitch { width: parent.width; model: page.m }"
            : labelled                ? "LookingSwitch { model: page.m }"
                                      : "Row { spacing: 12; PlainText { anchors.verticalCenter: parent.verticalCenter; "
                                        "text: \"Your threads\"; font.pixelSize: 15; font.weight: Font.DemiBold } "
                                        "LookingSwitch { model: page.m } }";
        // Spread is tested before labelled in the choice of QML: with both set, the switch takes
        // the page's width. The row with a heading is left for a switch with neither.
        screens.append({QStringLiteral("looking-") + state, qml, s, 320, 16, 60, false, {}});
    };
    switchScreen(QStringLiteral("on"), true, true, true, false, true, std::nullopt, std::nullopt);
    // Paused and off hours both have the switch off; they differ in which of the two optionals is
    // filled.
    switchScreen(QStringLiteral("paused"), false, true, true, false, true, std::nullopt, QStringLiteral("Paused for 1 h"));
    switchScreen(QStringLiteral("offhours"), false, true, true, false, true,
        LookingSwitch::OffHours{QStringLiteral("Starts at 09:00"), QStringLiteral("Vesk starts with your workday.")},
        std::nullopt);
    switchScreen(QStringLiteral("spread"), false, true, false, true, false, std::nullopt, std::nullopt);
    switchScreen(QStringLiteral("bare"), true, false, false, false, false, std::nullopt, std::nullopt);

    // Names alone: hovered with the pencil, hovered where a click opens, editing.
    const auto nameScreen = [&](const QString& state, const WorkThread& t, int size, bool opens,
                                std::function<void(ThreadName&)> set, bool mayCut = false) {
        // Without opens the name gets an empty function, not one that does nothing, because a
        // receiver can tell the two apart by testing it.
        auto* n = new ThreadName(t, threads, size, true, false, opens ? std::function<void()>([] {}) : nullptr, &program.app);
        if (set)
            set(*n);
        screens.append({QStringLiteral("name-") + state, "ThreadName { width: parent.width; model: page.m }", n, 420, 14,
            90, mayCut, {}});
    };
    nameScreen(QStringLiteral("pencil"), plan, 15, false, [](ThreadName& n) { n.setHover(true); });
    nameScreen(QStringLiteral("opens-hovered"), plan, 20, true, [](ThreadName& n) { n.setHover(true); });
    // Called once, before the first theme is drawn, so the name is expected to be still in editing
    // when the last theme is drawn.
    nameScreen(QStringLiteral("editing"), plan, 26, false, [](ThreadName& n) { n.startRename(); });
    // A long title wraps to two lines at the hero size and stays on one in the body.
    nameScreen(QStringLiteral("long-hero"), longOne, 26, false, {}, true);
    nameScreen(QStringLiteral("long-body"), longOne, 15, false, {}, true);

    // Heroes.
    const auto heroScreen = [&](const QString& state, const WorkThread& t, ThreadHero::Options o, bool hover,
                                int maxHeight, bool mayCut) {
        auto* h = new ThreadHero(t, threads, std::move(o), &program.app);
        // The hover is set on the name inside the hero, since the hero itself is not told of the
        // pointer here.
        if (hover)
            h->name()->setHover(true);
        screens.append({QStringLiteral("hero-") + state, "ThreadHero { width: parent.width; model: page.m }", h, 440, 30,
            maxHeight, mayCut, {}});
    };
    // The time is a ready-made text, not worked out from the thread; it repeats the 14:02 of the
    // plan's last touch by hand.
    heroScreen(QStringLiteral("place"), plan,
        {QStringLiteral("PICK UP WHERE YOU LEFT OFF"), {}, QStringLiteral("Last"), QStringLiteral("14:02"), 26, true, nullptr,
            std::nullopt, {}},
        false, 160, false);
    heroScreen(QStringLiteral("line"), plan,
        {QString(), {}, {}, {}, 20, false, nullptr, QStringLiteral("2 h 05 today \u00b7 4 tabs"), [] {}}, true, 120, false);
    // Made for t3, the thread of the hero that shows them, although entry() marks the entries with
    // t1. The entries are set before the hero receives the tabs through its options.
    auto* heroTabs = new ThreadTabs(QStringLiteral("t3"), false, TabsPlace::hero(), openID, clock, &program.app);
    heroTabs->setEntries(four);
    heroScreen(QStringLiteral("tabs"), rtl, {QStringLiteral("YOUR THREAD"), {}, {}, {}, 26, true, heroTabs, std::nullopt, {}},
        false, 160, false);
    // The place text of a long title is cut in the middle by design.
    heroScreen(QStringLiteral("long"), longOne, {QString(), {}, {}, QStringLiteral("yesterday"), 26, false, nullptr,
                                                    std::nullopt, {}},
        false, 200, true);

    // Other-thread rows.
    const auto otherScreen = [&](const QString& state, const WorkThread& t, const QList<DayEntry>& entries,
                                 OtherThreadRow::Options o, bool mayCut) {
        // Each row has its own holder, so tabs opened in one row have no effect on the state of
        // another.
        auto* own = new OpenThreadID(&program.app);
        auto* r = new OtherThreadRow(t, entries, *own, clock, {}, std::move(o), [] {}, &program.app);
        screens.append({QStringLiteral("other-") + state, "OtherThreadRow { width: parent.width; model: page.m }", r, 420,
            20, 100, mayCut, {}});
    };
    // The same thread with four entries and then with none, so the two pictures differ just by
    // what the entries bring.
    otherScreen(QStringLiteral("tabs"), plan, four, {}, false);
    otherScreen(QStringLiteral("place"), plan, {}, {}, false);
    // Attaches to the screen appended last, so this must directly follow the "place" call. A
    // screen added in between would get the check instead.
    screens.last().check = [](QQuickItem* root, const QString& where) {
        QQuickItem* time = named(root, "otherRowTime");
        QQuickItem* title = named(root, "otherRowTitle");
        expect(time && title, where + QStringLiteral(": no title or time"));
        // The two texts can have different parents and font sizes, so their tops say little. Each
        // baseline is mapped to the scene: a time at y 12 with offset 11 and a title at y 8 with
        // offset 15 both give 23, a difference of 0 where 1 is allowed.
        if (time && title)
            expectNear(time->mapToScene(QPointF(0, time->baselineOffset())).y(),
                title->mapToScene(QPointF(0, title->baselineOffset())).y(), 1,
                where + QStringLiteral(": the time is off the title's baseline"));
    };
    // Tuesday is 3 March, the day of this thread's last touch, two days before the clock's date.
    otherScreen(QStringLiteral("sub"), rtl, {}, {QStringLiteral("Since Tuesday"), QStringLiteral("Tue"), std::nullopt}, false);
    otherScreen(QStringLiteral("bare"), started, {}, {}, false);
    otherScreen(QStringLiteral("long"), longOne, {}, {}, true);

    // Home rows in their modes.
    const auto homeScreen = [&](const QString& state, const WorkThread& t, HomeThreadRow::Options o, bool remove,
                                bool hover, bool mayCut,
                                std::function<void(QQuickItem*, const QString&)> check = {}) {
        // The third action is an empty function when the row is not to offer removal.
        HomeThreadRow::Actions a{[] {}, [] {}, remove ? std::function<void()>([] {}) : nullptr};
        auto* r = new HomeThreadRow(t, threads, std::move(o), std::move(a), &program.app);
        if (hover)
            r->setHover(true);
        screens.append({QStringLiteral("home-") + state, "HomeThreadRow { width: parent.width; model: page.m }", r, 460,
            30, 90, mayCut, std::move(check)});
    };
    const auto controlsShown = [](bool shown) {
        // Captured by value because the returned check runs in the loop at the end, long after
        // controlsShown has returned.
        return [shown](QQuickItem* root, const QString& where) {
            QQuickItem* c = named(root, "homeRowControls");
            // The item must exist even when the buttons should be hidden; a null fails both cases.
            // isVisible() also answers false when a parent is hidden.
            expect(c && c->isVisible() == shown, where + QStringLiteral(": the buttons do not show as they should"));
            QQuickItem* time = named(root, "homeRowTime");
            QQuickItem* struck = named(root, "homeRowStruck");
            // Measures the title that is actually seen: the struck one while it is visible,
            // otherwise the ordinary one.
            QQuickItem* title = struck && struck->isVisible() ? struck : named(root, "threadTitle");
            if (time && title)
                expectNear(time->mapToScene(QPointF(0, time->baselineOffset())).y(),
                    title->mapToScene(QPointF(0, title->baselineOffset())).y(), 1,
                    where + QStringLiteral(": the time is off the title's baseline"));
        };
    };
    auto* homeTabs = new ThreadTabs(QStringLiteral("t1"), false, TabsPlace::row(10), openID, clock, &program.app);
    homeTabs->setEntries(four);
    // Not hovered, so the buttons are expected hidden although a remove action is given. "hovered"
    // below has the same thread and options and expects the opposite.
    homeScreen(QStringLiteral("normal"), plan,
        {false, QStringLiteral("Mail \u00b7 Inbox"), std::nullopt, QStringLiteral("14:02"), false, nullptr, true, true}, true,
        false, false, controlsShown(false));
    homeScreen(QStringLiteral("tabs"), plan,
        {false, QStringLiteral("Mail \u00b7 Inbox"), std::nullopt, QStringLiteral("now"), false, homeTabs, true, false}, true,
        false, false);
    homeScreen(QStringLiteral("hovered"), plan,
        {false, QStringLiteral("Mail \u00b7 Inbox"), std::nullopt, QStringLiteral("14:02"), false, nullptr, true, true}, true,
        true, false, controlsShown(true));
    homeScreen(QStringLiteral("unsettled-hovered"), started,
        {false, QStringLiteral("No place yet"), std::nullopt, QStringLiteral("10:00"), false, nullptr, false, false}, true,
        true, false, controlsShown(true));
    homeScreen(QStringLiteral("unsettled"), started,
        {false, QStringLiteral("No place yet"), std::nullopt, QStringLiteral("10:00"), false, nullptr, false, false}, true,
        false, false);
    // U+2068 and U+2069 isolate the page title, so that its direction cannot reorder the text
    // around it. This is the one Home row without a remove action.
    homeScreen(QStringLiteral("quiet"), rtl,
        {true, QStringLiteral("Mail \u00b7 \u2068Inbox\u2069"), std::nullopt, QStringLiteral("Tue"), false, nullptr, true,
            false},
        false, false, false);
    homeScreen(QStringLiteral("reopen"), plan,
        {true, QStringLiteral("Closed Tuesday"), std::nullopt, QStringLiteral("1 h 05 spent"), true, nullptr, true, true}, true,
        false, false);
    // The fifth option is true just in the two reopen rows. The check then compares the time with
    // the struck title if that one shows.
    homeScreen(QStringLiteral("reopen-hovered"), plan,
        {true, QStringLiteral("Closed Tuesday"), std::nullopt, QStringLiteral("1 h 05 spent"), true, nullptr, true, false}, true,
        true, false, controlsShown(true));
    homeScreen(QStringLiteral("long"), longOne,
        {false, QStringLiteral("Chrome \u00b7 \u2068Warehouse schema \u2013 a very long page title that cannot fit\u2069"),
            std::nullopt, QStringLiteral("yesterday"), false, nullptr, true, true},
        true, false, true);

    // The resting fold, closed and open.
    auto* foldShut = new RestingFold(3, [] { return false; }, [](bool) {}, &program.app);
    // The open state comes from the getter and the setter ignores its argument, so neither fold
    // can change while it is drawn. The counts 3 and 1204 try a short and a long number.
    auto* foldOpen = new RestingFold(1204, [] { return true; }, [](bool) {}, &program.app);
    screens.append({QStringLiteral("resting-closed"), "RestingFold { width: parent.width; model: page.m }", foldShut, 420, 20,
        60, false, {}});
    screens.append({QStringLiteral("resting-open"), "RestingFold { width: parent.width; model: page.m }", foldOpen, 420, 20,
        60, false, [](QQuickItem* root, const QString& where) {
            QQuickItem* arrow = named(root, "restingArrow");
            // Half a degree allows for rounding, but an arrow caught in mid-turn, say at 170,
            // fails. So does a page without the arrow.
            expect(arrow && std::abs(arrow->rotation() - 180) < 0.5, where + QStringLiteral(": the arrow is not turned"));
        }});

    // Every model is built by now and reused for each theme; the setup calls above are not
    // repeated between pictures.
    for (const Screen& s : screens)
        for (const Theme3& t : kThemes)
            render(program, s, t);

    return program.finish();
}
