// Renders the start cards, the quick note and the card notices under an X server in
// their main states, in light, dark and dark high contrast, to
// <folder>/cards/<view>-<state>-<theme>.png, and checks them with the design system's
// screen checks: width, height within bounds, not empty, fonts, and no text cut that
// should fit.
//
// usage: start_screens <output folder> [name prefix]
#include "model/AppState.h"
#include "model/DayFile.h"
#include "model/FileHelpers.h"
#include "views/cards/ClosesItself.h"
#include "sorting/BrainFixture.h"
#include "views/cards/MorningModel.h"
#include "views/cards/NoteModel.h"
#include "views/cards/QuestionActions.h"
#include "views/cards/QuestionBlock.h"
#include "views/cards/ReopenBlock.h"
#include "views/cards/StillPausedLine.h"
#include "views/cards/UndoLine.h"
#include "views/cards/WelcomeBackModel.h"
#include "views/ViewTypes.h"
#include "support/visual/ScreenRender.h"

#include <QQuickItem>

#include <functional>

using namespace vesk;
using namespace vesk::screens;

namespace {

// One screen: the QML of its body (the page has `property var m`), the model, the
// page width, the bounds of its height and whether a text in it may be cut.
struct Screen {
    // The fields are filled by position in main, so a new one belongs at the end or every entry
    // has to change. The name also serves as the prefix matched by the optional argument.
    QString name;
    QByteArray qml;
    // Not owned here. The models get the application object as their parent, which keeps them
    // alive until rendering starts after the whole list is built.
    QObject* model = nullptr;
    int width = 424;
    int minHeight = 10;
    int maxHeight = 600;
    // Set only for screens that carry a deliberately long text. The other text checks still run
    // for them.
    bool mayCut = false;
    // The objects that must be visible and those that must not.
    QStringList shown;
    // An entry here also passes when no item has that name, so keep the names in step with the
    // objectName values in the QML.
    QStringList hidden;
};

// Renders one screen in one theme and runs its checks. main calls it once per theme with the same
// model, so it must not change the model's state.
void render(ScreenProgram& program, const Screen& s, const Theme3& t)
{
    // Comes first because the background passed to renderItem is read from the program's current
    // theme.
    program.setTheme(t);
    // Screen and theme together identify a result in the failure messages, as in morning-three
    // followed by a dash and the theme's name.
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);
    const Rendered r = renderItem(program,
        pageSource(s.qml, s.width, "windowBackground", 12,
            "import QtQuick\nimport Vesk.Design\nimport Vesk.Views\nimport \"qrc:/vesk/cards/qml\"\n"),
        {{QStringLiteral("m"), QVariant::fromValue(s.model)}}, program.theme().windowBackground(), s.width, where);
    // Without a rendered item there is no root for the checks below, so this theme is left out and
    // the loop in main goes on with the next.
    if (!r)
        return;
    // Borrowed from r, which owns the item, so it is valid only as long as r is in scope.
    QQuickItem* root = r.root.get();
    checkRendered(r, s.width, where, s.minHeight, s.maxHeight);
    // A debugging aid that prints the item tree to stderr. The variable only has to exist; its
    // value is not read.
    if (qEnvironmentVariableIsSet("VESK_DUMP_ITEMS")) {
        // The lambda calls itself by name, which needs a declared type: with auto the name could
        // not be used inside its own initializer. Each level indents by two spaces, so depth 3
        // starts after six.
        const std::function<void(QQuickItem*, int)> dump = [&](QQuickItem* item, int depth) {
            std::fprintf(stderr, "%*s%s %s y=%g h=%g ih=%g w=%g vis=%d\n", depth * 2, "", item->metaObject()->className(),
                         qPrintable(item->objectName()), item->y(), item->height(), item->implicitHeight(), item->width(),
                         item->isVisible());
            // Bounds the output: items at depth 14 are still printed, but their children are not.
            if (depth < 14)
                for (QQuickItem* c : item->childItems())
                    dump(c, depth + 1);
        };
        dump(root, 0);
    }
    checkTexts(root, where);
    if (!s.mayCut)
        checkNothingCut(root, where);
    for (const QString& name : s.shown) {
        auto* item = findItem(root, name);
        // Being found is not enough. The item must also count as visible, so a block that exists
        // but is switched off fails here.
        expect(item && reallyVisible(item), where + QStringLiteral(": ") + name + QStringLiteral(" is not shown"));
    }
    for (const QString& name : s.hidden) {
        auto* item = findItem(root, name);
        // The opposite test accepts both a missing item and an invisible one, since QML may leave
        // a part out or just hide it.
        expect(!item || !reallyVisible(item), where + QStringLiteral(": ") + name + QStringLiteral(" is shown"));
    }
}

// Needs the fixture because the age is counted back from that fixture's own clock. As lastTouched
// equals the time of the place, hoursAgo also sets which thread counts as most recent.
WorkThread placed(test::BrainFixture& f, const QString& id, const QString& title, const QString& app,
                  const QString& bundleID, const QString& place, int hoursAgo)
{
    WorkThread t = test::makeThreadRecord(id, title);
    WorkThread::Location l;
    l.app = app;
    l.bundleID = bundleID;
    l.title = place;
    l.at = f.t.clock.now().addSecs(-3600 * hoursAgo);
    t.lastLocation = l;
    t.lastTouched = l.at;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "start_screens", QStringLiteral("cards"));
    // A set exitCode means the program should end at once, so it is returned before any store or
    // model is built.
    if (program.exitCode)
        return *program.exitCode;
    // These are the bundle ids that the placed threads below carry.
    program.addIcons({QStringLiteral("org.example.mail"), QStringLiteral("org.example.browser"),
        QStringLiteral("org.example.editor"), QStringLiteral("org.example.sheet")});

    const QString editor = QStringLiteral("org.example.editor");
    const QString sheet = QStringLiteral("org.example.sheet");
    const QString browser = QStringLiteral("org.example.browser");
    QList<Screen> screens;
    // Each state has its own stores; they live until the program ends.
    std::vector<std::unique_ptr<test::BrainFixture>> fixtures;
    // Both vectors hold pointers, so growing them moves the pointers and not the objects. The
    // references that the blocks and models keep to a fixture or state stay valid while later
    // screens are added.
    std::vector<std::unique_ptr<AppState>> states;
    // The callers below pass an empty list and add their threads afterwards, because placed()
    // needs the clock of a fixture that already exists.
    const auto fixture = [&](const QList<WorkThread>& threads) -> test::BrainFixture& {
        fixtures.push_back(std::make_unique<test::BrainFixture>());
        auto& f = *fixtures.back();
        f.addThreads(threads);
        // A scripted sorter set before start(): one exact title belongs to the thread plan and
        // everything else is not work. This decides which note screens have a target, so the title
        // here must match the one used in the stay() call.
        f.sorter.answer = [](const Sighting& s) {
            if (s.title == QStringLiteral("Quarterly plan draft.odt"))
                return test::threadMatch(QStringLiteral("plan"), Match::Label::seen, 0.9, QStringLiteral("words"));
            return test::kindMatch(Match::Kind::notWork, QStringLiteral("words"));
        };
        f.start();
        return f;
    };

    // Ages of 14, 16 and 20 hours make plan the most recent thread, so it is the pick-up, and
    // budget and hiring are left for the list.
    const auto threeThreads = [&](test::BrainFixture& f) {
        WorkThread plan = placed(f, QStringLiteral("plan"), QStringLiteral("Quarterly plan"), QStringLiteral("Writer"),
                                 editor, QStringLiteral("Quarterly plan draft.odt"), 14);
        // 50000 seconds is a little under 14 hours, so the note was written shortly after the
        // thread's last place. It gives the card a real note to lay out.
        plan.notes = {{f.t.clock.now().addSecs(-50000), QStringLiteral("Finish the summary and send it before Friday")}};
        return QList<WorkThread>{
            plan,
            placed(f, QStringLiteral("budget"), QStringLiteral("Budget review"),
                   QStringLiteral("Sheets"), sheet, QStringLiteral("Budget 2026.ods"), 16),
            placed(f, QStringLiteral("hiring"), QStringLiteral("Hiring loop"), QStringLiteral("Browser"), browser,
                   QStringLiteral("Candidates \u2013 Recruiting"), 20),
        };
    };

    // The morning card: three offers, picked last evening; after a heavy day; empty.
    {
        test::BrainFixture& f = fixture({});
        f.addThreads(threeThreads(f));
        states.push_back(std::make_unique<AppState>(f.t.rt()));
        Day yesterday;
        yesterday.date = QStringLiteral("2026-03-04");
        // Names plan, which is also the most recently touched thread, so both point to the same
        // pick-up.
        yesterday.startFrom = QStringLiteral("plan");
        // Yesterday and the name are set before the model is created, so the card starts out with
        // them.
        states.back()->setYesterday(yesterday);
        states.back()->editPrefs([](Preferences& p) { p.firstName = QStringLiteral("Ana"); });
        // The parent argument ties the model to the application object, because the Screen entry
        // stores only a plain pointer.
        auto* m = new MorningModel(*f.brain, *f.store, *states.back(), f.t.rt(), &program.app);
        screens.append({QStringLiteral("morning-three"), "MorningView { width: parent.width; model: page.m }", m, 424,
                        300, 600, false, {QStringLiteral("pickUpBlock"), QStringLiteral("alsoList"),
                                          QStringLiteral("pickUpButton"), QStringLiteral("heroLine")},
                        {QStringLiteral("morningEmpty")}});
    }
    {
        test::BrainFixture& f = fixture({});
        f.addThreads(threeThreads(f));
        // The pause is there for stillPausedLine, which this screen expects to be visible above or
        // below the offer.
        f.brain->pause(false);
        states.push_back(std::make_unique<AppState>(f.t.rt()));
        Day yesterday;
        yesterday.date = QStringLiteral("2026-03-04");
        // With a heavy day the card keeps the pick-up but hides the list, although the store holds
        // the same three threads as before. The subtitle and smaller height bounds below go with
        // that.
        yesterday.feeling = QStringLiteral("heavy");
        states.back()->setYesterday(yesterday);
        auto* m = new MorningModel(*f.brain, *f.store, *states.back(), f.t.rt(), &program.app);
        screens.append({QStringLiteral("morning-heavy"), "MorningView { width: parent.width; model: page.m }", m, 424,
                        200, 500, false,
                        {QStringLiteral("pickUpBlock"), QStringLiteral("stillPausedLine"),
                         QStringLiteral("morningSubtitle")},
                        {QStringLiteral("alsoList"), QStringLiteral("morningEmpty")}});
    }
    {
        test::BrainFixture& f = fixture({});
        // The state is left as created and there are no threads, so the subtitle has nothing to
        // say and must be hidden, leaving the empty text.
        states.push_back(std::make_unique<AppState>(f.t.rt()));
        auto* m = new MorningModel(*f.brain, *f.store, *states.back(), f.t.rt(), &program.app);
        screens.append({QStringLiteral("morning-empty"), "MorningView { width: parent.width; model: page.m }", m, 424,
                        120, 300, false, {QStringLiteral("morningEmpty")},
                        {QStringLiteral("pickUpButton"), QStringLiteral("morningSubtitle")}});
    }

    // The welcome-back card, with and without a thread.
    {
        test::BrainFixture& f = fixture({});
        // Kept in a variable because its entries are used twice: once for the store and once for
        // the list handed to the model.
        const QList<WorkThread> three = threeThreads(f);
        WorkThread fourth = placed(f, QStringLiteral("notes"), QStringLiteral("Team notes"), QStringLiteral("Mail"),
                                   QStringLiteral("org.example.mail"), QStringLiteral("Notes"), 2);
        f.addThreads(three + QList<WorkThread>{fourth});
        DayEntry place;
        place.app = QStringLiteral("Writer");
        place.bundleID = editor;
        place.title = QStringLiteral("Quarterly plan draft.odt");
        // 4000 seconds is 66 minutes and 40 seconds, so the place began before the 65 minute break
        // did.
        place.start = f.t.clock.now().addSecs(-4000);
        // The list leaves out plan, which is the pick-up, and holds three threads although the
        // card shows two. The fourth is there to be dropped.
        auto* m = new WelcomeBackModel(*f.brain, *f.store, f.t.rt(), 65, QStringLiteral("plan"), place,
                                       {three[1], three[2], fourth}, &program.app);
        screens.append({QStringLiteral("welcome-thread"), "WelcomeBackView { width: parent.width; model: page.m }", m,
                        404, 250, 600, false,
                        {QStringLiteral("pickUpBlock"), QStringLiteral("alsoList"), QStringLiteral("awayLine"),
                         QStringLiteral("pickUpButton")},
                        {QStringLiteral("nothingText")}});
    }
    // A place whose name is longer than the card is wide: it is cut inside the padding.
    {
        test::BrainFixture& f = fixture({});
        // Used both for the thread's last place and for the place before the break, so the long
        // name reaches the card whichever of the two it shows.
        const QString title = QStringLiteral("Quarterly plan – the long draft with every appendix, comment and "
                                             "tracked change of the last three weeks.odt");
        f.addThreads({placed(f, QStringLiteral("plan"), QStringLiteral("Quarterly plan"), QStringLiteral("Writer"),
                             editor, title, 1)});
        DayEntry place;
        place.app = QStringLiteral("Writer");
        place.bundleID = editor;
        place.title = title;
        place.start = f.t.clock.now().addSecs(-4000);
        auto* m = new WelcomeBackModel(*f.brain, *f.store, f.t.rt(), 25, QStringLiteral("plan"), place, {},
                                       &program.app);
        // Cutting is allowed here because the long name is the point of the screen. The height
        // limit of 400 still fails a card that wraps the name over many lines.
        screens.append({QStringLiteral("welcome-long"), "WelcomeBackView { width: parent.width; model: page.m }", m,
                        404, 200, 400, true, {QStringLiteral("pickUpBlock"), QStringLiteral("pickUpButton")},
                        {QStringLiteral("nothingText")}});
    }
    {
        test::BrainFixture& f = fixture({});
        // Neither a thread nor a place is given, but the 20 minutes still produce an away line, so
        // that line must appear together with the text for nothing to pick up.
        auto* m = new WelcomeBackModel(*f.brain, *f.store, f.t.rt(), 20, std::nullopt, std::nullopt, {}, &program.app);
        screens.append({QStringLiteral("welcome-none"), "WelcomeBackView { width: parent.width; model: page.m }", m, 404,
                        120, 300, false, {QStringLiteral("nothingText"), QStringLiteral("awayLine")},
                        {QStringLiteral("pickUpButton"), QStringLiteral("alsoList")}});
    }

    // The quick note: with a target; without one, text typed; with the picker open.
    {
        test::BrainFixture& f = fixture({});
        f.addThreads(threeThreads(f));
        // The title is the one the scripted sorter assigns to plan, which gives the note its
        // target. The stay comes before the model is built, so the target is known from the start.
        f.stay(f.at(QStringLiteral("Writer"), editor, QStringLiteral("Quarterly plan draft.odt")), 20);
        auto* m = new NoteModel(*f.brain, *f.store, f.t.rt(), QStringLiteral("control option space"), &program.app);
        m->setText(QStringLiteral("Ask Priya about the travel line"));
        screens.append({QStringLiteral("note-target"), "NoteView { width: parent.width; model: page.m }", m, 504, 100,
                        260, false, {QStringLiteral("targetTitle"), QStringLiteral("saveButton")},
                        {QStringLiteral("picker"), QStringLiteral("makeThreadButton"), QStringLiteral("pickFirst")}});
    }
    {
        test::BrainFixture& f = fixture({});
        f.addThreads(threeThreads(f));
        // This title falls through to the sorter's not-work answer, so the note has no target and
        // offers a new thread or a pick instead.
        f.stay(f.at(QStringLiteral("Browser"), browser, QStringLiteral("Lunch menu")), 20);
        auto* m = new NoteModel(*f.brain, *f.store, f.t.rt(), QStringLiteral("control option space"), &program.app);
        m->setText(QStringLiteral("Book the room for Thursday"));
        screens.append({QStringLiteral("note-pick"), "NoteView { width: parent.width; model: page.m }", m, 504, 100,
                        260, false, {QStringLiteral("makeThreadButton"), QStringLiteral("pickFirst")},
                        {QStringLiteral("picker")}});
        // A second model on the same stores, without text, so the open picker does not affect the
        // screen before it. Its height limit is 360 and not 260 to leave room for the list.
        auto* open = new NoteModel(*f.brain, *f.store, f.t.rt(), QStringLiteral("control option space"), &program.app);
        open->togglePicker();
        screens.append({QStringLiteral("note-picker"), "NoteView { width: parent.width; model: page.m }", open, 504,
                        100, 360, false, {QStringLiteral("picker")}, {}});
    }

    // The question and reopen blocks, framed and unframed; the undo and paused lines.
    {
        test::BrainFixture& f = fixture({});
        f.addThreads(threeThreads(f));
        auto* actions = new QuestionActions(&program.app);
        // The body is empty because nothing is pressed here; what matters is that the action is
        // set. The window question further down gets fresh actions without it, and its button is
        // expected to be hidden.
        actions->showNameAction = [] {};
        const Brain::Stuck app1 = Brain::Stuck::unreadable(QStringLiteral("Agenda"),
                                                           QStringLiteral("com.momenta.agenda.macos"),
                                                           f.t.clock.now().addSecs(-960));
        Sighting s;
        s.app = QStringLiteral("Browser");
        s.bundleID = browser;
        // Too long for the row on purpose, which is why the window question allows cut text and
        // the app question does not.
        s.title = QStringLiteral("Quarterly planning \u2013 a very long page title that cannot fit in the row at all");
        s.start = f.t.clock.now().addSecs(-600);
        // Both variants use the same bounds and expected items, so the frame may change the look
        // but not which buttons are there.
        for (const bool framed : {true, false}) {
            const QString frame = framed ? QStringLiteral("framed") : QStringLiteral("unframed");
            screens.append({QStringLiteral("question-app-") + frame,
                            "QuestionBlock { width: parent.width; model: page.m }",
                            new QuestionBlock(app1, f.store.get(), actions, framed, &program.app), 424, 100, 300, false,
                            {QStringLiteral("showNameButton"), QStringLiteral("skipButton")}, {}});
            screens.append({QStringLiteral("question-window-") + frame,
                            "QuestionBlock { width: parent.width; model: page.m }",
                            new QuestionBlock(Brain::Stuck::unplaced(s), f.store.get(), new QuestionActions(&program.app),
                                              framed, &program.app),
                            424,
                            100, 300, true, {QStringLiteral("skipButton")}, {QStringLiteral("showNameButton")}});
            // Three days back selects the wording with a weekday, as the reopen tests describe it.
            screens.append({QStringLiteral("reopen-") + frame, "ReopenBlock { width: parent.width; model: page.m }",
                            new ReopenBlock(QStringLiteral("Quarterly plan"), f.t.clock.now().addSecs(-86400 * 3),
                                            f.t.clock, framed, &program.app),
                            424, 80, 200, false, {QStringLiteral("closeAgainButton"), QStringLiteral("okButton")}, {}});
        }
        // The offer has to exist before its line is rendered, and its undo step can be empty
        // because it is never run. The text is longer than the line is wide, so cutting is
        // allowed.
        f.brain->offerUndo(QStringLiteral("Moved \u201CBudget 2026.ods\u201D to Quarterly plan. It was in Budget review "
                                          "for the design team."),
                           [] {});
        // Rendering starts only after the whole list is built, so by then this brain has both the
        // undo offer and the pause, and each line must appear with the other state present.
        f.brain->pause(false);
        screens.append({QStringLiteral("line-undo"), "UndoLine { width: parent.width; model: page.m }",
                        new UndoLine(*f.brain, &program.app), 424, 30, 80, true, {QStringLiteral("undoLine")}, {}});
        screens.append({QStringLiteral("line-paused"), "StillPausedLine { width: parent.width; model: page.m }",
                        new StillPausedLine(*f.brain, f.t.clock, &program.app), 424, 30, 80, false,
                        {QStringLiteral("stillPausedLine")}, {}});
    }

    // A second argument renders only the screens whose name starts with it.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // An empty prefix matches every name. The match is on the start only, so note-pick also
    // renders note-picker. The filter affects rendering alone: the stores and models above are
    // built in each run.
    for (const Screen& s : screens)
        for (const Theme3& t : kThemes)
            if (s.name.startsWith(only))
                render(program, s, t);

    return program.finish();
}
