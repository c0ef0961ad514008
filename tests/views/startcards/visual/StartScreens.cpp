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
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "shell/ClosesItself.h"
#include "shell/design/FontSet.h"
#include "shell/design/Theme.h"
#include "sorting/BrainFixture.h"
#include "views/cards/MorningModel.h"
#include "views/cards/NoteModel.h"
#include "views/cards/QuestionActions.h"
#include "views/cards/QuestionBlock.h"
#include "views/cards/ReopenBlock.h"
#include "views/cards/StillPausedLine.h"
#include "views/cards/UndoLine.h"
#include "views/cards/WelcomeBackModel.h"
#include "views/threads/ViewTypes.h"
#include "../../../shell/visual/ScreenChecks.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

using namespace vesk;
using namespace vesk::screens;

namespace {

struct Theme3 {
    const char* name;
    bool dark;
    bool highContrast;
};

// One screen: the QML of its body (the page has `property var m`), the model, the
// page width, the bounds of its height and whether a text in it may be cut.
struct Screen {
    QString name;
    QByteArray qml;
    QObject* model = nullptr;
    int width = 424;
    int minHeight = 10;
    int maxHeight = 600;
    bool mayCut = false;
    // The objects that must be visible and those that must not.
    QStringList shown;
    QStringList hidden;
};

void checkNothingCut(QQuickItem* root, const QString& where)
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        todo.append(item->childItems());
        if (item->isVisible() && item->inherits("QQuickText") && item->property("truncated").toBool())
            fail(QStringLiteral("%1: text \"%2\" is cut").arg(where, item->property("text").toString()));
    }
}

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (item->objectName() == name)
            return item;
        todo.append(item->childItems());
    }
    return nullptr;
}

bool reallyVisible(QQuickItem* item)
{
    for (QQuickItem* i = item; i; i = i->parentItem())
        if (!i->isVisible())
            return false;
    return true;
}

void render(const Screen& s, const Theme3& t, QQmlEngine& engine, FakeDesktopSettings& settings, vesk::Theme& theme,
            const QDir& out)
{
    settings.dark = t.dark;
    settings.highContrast = t.highContrast;
    settings.moreContrast = t.highContrast;
    settings.announceChange();
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);

    QQuickWindow view;
    view.setColor(theme.windowBackground());
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vesk.Design\nimport Vesk.Views\nimport \"qrc:/vesk/cards/qml\"\n"
                      "Rectangle { id: page; property var m; color: Design.windowBackground; width: " +
                          QByteArray::number(s.width) +
                          "; implicitHeight: body.implicitHeight + 24\n"
                          "Item { id: body; x: 12; y: 12; width: page.width - 24; implicitHeight: childrenRect.height\n" +
                          s.qml + "\n} }",
                      QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/Screen.qml")));
    if (!component.isReady()) {
        fail(where + QStringLiteral(": did not load: ") + component.errorString());
        return;
    }
    auto* root = qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("m"), QVariant::fromValue(s.model)}}));
    if (!root) {
        fail(where + QStringLiteral(": did not load: ") + component.errorString());
        return;
    }
    std::unique_ptr<QQuickItem> owned(root);
    root->setParentItem(view.contentItem());
    root->setHeight(root->implicitHeight());
    view.setGeometry(20, 20, s.width, int(std::ceil(root->height())));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        fail(where + QStringLiteral(": never shown"));
        return;
    }
    grab(view);
    root->setHeight(root->implicitHeight());
    view.setGeometry(20, 20, s.width, int(std::ceil(root->height())));
    const QImage image = grab(view);
    image.save(out.filePath(where + QStringLiteral(".png")));
    expect(hasContent(image), where + QStringLiteral(" is empty"));
    expect(image.width() == int(s.width * view.devicePixelRatio()),
           QStringLiteral("%1: width %2, expected %3").arg(where).arg(image.width()).arg(s.width));
    const double h = root->height();
    expect(h >= s.minHeight && h <= s.maxHeight,
           QStringLiteral("%1: height %2 outside %3..%4").arg(where).arg(h).arg(s.minHeight).arg(s.maxHeight));
    if (qEnvironmentVariableIsSet("VESK_DUMP_ITEMS")) {
        const std::function<void(QQuickItem*, int)> dump = [&](QQuickItem* item, int depth) {
            std::fprintf(stderr, "%*s%s %s y=%g h=%g ih=%g w=%g vis=%d\n", depth * 2, "", item->metaObject()->className(),
                         qPrintable(item->objectName()), item->y(), item->height(), item->implicitHeight(), item->width(),
                         item->isVisible());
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
        expect(item && reallyVisible(item), where + QStringLiteral(": ") + name + QStringLiteral(" is not shown"));
    }
    for (const QString& name : s.hidden) {
        auto* item = findItem(root, name);
        expect(!item || !reallyVisible(item), where + QStringLiteral(": ") + name + QStringLiteral(" is shown"));
    }
}

QImage solidIcon(QColor back, QColor front)
{
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(back);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 64, 64), 14, 14);
    p.setBrush(front);
    p.drawEllipse(QRectF(18, 18, 28, 28));
    return icon;
}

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
    qputenv("QML_DISABLE_DISTANCEFIELD", "1");
    qputenv("TZ", "Europe/Berlin");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: start_screens <output folder>\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("cards"));
    out.cd(QStringLiteral("cards"));
    if (Design::registerFonts({QStringLiteral(VESK_FONT_DIR)}) == 0) {
        std::fprintf(stderr, "SKIP the program's fonts were not built\n");
        return 77;
    }

    QTemporaryDir temp;
    FakeAppCatalog apps;
    const struct {
        const char* id;
        QColor back;
        QColor front;
    } icons[] = {
        {"org.example.mail", QColor(0x2c, 0x4a, 0x78), QColor(0xf5, 0xc2, 0x7a)},
        {"org.example.browser", QColor(0xc0, 0x7c, 0x2c), QColor(0xff, 0xff, 0xff)},
        {"org.example.editor", QColor(0x3f, 0x8a, 0x5a), QColor(0xed, 0xf0, 0xf5)},
        {"org.example.sheet", QColor(0xa9, 0x7f, 0x8c), QColor(0x16, 0x26, 0x3f)},
    };
    for (const auto& i : icons) {
        const QString path = temp.filePath(QString::fromLatin1(i.id) + QStringLiteral(".png"));
        solidIcon(i.back, i.front).save(path);
        apps.apps.insert(QString::fromLatin1(i.id), path);
    }
    FakeDesktopSettings settings;
    settings.compositor = false;
    vesk::Theme theme(settings, &apps);
    theme.applyFontSet(QStringLiteral("B"));
    QQmlEngine engine;
    theme.install(engine);
    registerViewTypes();
    registerShellQmlTypes();
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());

    const QString editor = QStringLiteral("org.example.editor");
    const QString sheet = QStringLiteral("org.example.sheet");
    const QString browser = QStringLiteral("org.example.browser");
    QList<Screen> screens;
    // Each state has its own stores; they live until the program ends.
    std::vector<std::unique_ptr<test::BrainFixture>> fixtures;
    std::vector<std::unique_ptr<AppState>> states;
    const auto fixture = [&](const QList<WorkThread>& threads) -> test::BrainFixture& {
        fixtures.push_back(std::make_unique<test::BrainFixture>());
        auto& f = *fixtures.back();
        f.addThreads(threads);
        f.sorter.answer = [](const Sighting& s) {
            if (s.title == QStringLiteral("Quarterly plan draft.odt"))
                return test::threadMatch(QStringLiteral("plan"), Match::Label::seen, 0.9, QStringLiteral("words"));
            return test::kindMatch(Match::Kind::notWork, QStringLiteral("words"));
        };
        f.start();
        return f;
    };

    const auto threeThreads = [&](test::BrainFixture& f) {
        WorkThread plan = placed(f, QStringLiteral("plan"), QStringLiteral("Quarterly plan"), QStringLiteral("Writer"),
                                 editor, QStringLiteral("Quarterly plan draft.odt"), 14);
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
        yesterday.startFrom = QStringLiteral("plan");
        states.back()->setYesterday(yesterday);
        states.back()->editPrefs([](Preferences& p) { p.firstName = QStringLiteral("Ana"); });
        auto* m = new MorningModel(*f.brain, *f.store, *states.back(), f.t.rt(), &app);
        screens.append({QStringLiteral("morning-three"), "MorningView { width: parent.width; model: page.m }", m, 424,
                        300, 600, false, {QStringLiteral("pickUpBlock"), QStringLiteral("alsoList"),
                                          QStringLiteral("pickUpButton"), QStringLiteral("heroLine")},
                        {QStringLiteral("morningEmpty")}});
    }
    {
        test::BrainFixture& f = fixture({});
        f.addThreads(threeThreads(f));
        f.brain->pause(false);
        states.push_back(std::make_unique<AppState>(f.t.rt()));
        Day yesterday;
        yesterday.date = QStringLiteral("2026-03-04");
        yesterday.feeling = QStringLiteral("heavy");
        states.back()->setYesterday(yesterday);
        auto* m = new MorningModel(*f.brain, *f.store, *states.back(), f.t.rt(), &app);
        screens.append({QStringLiteral("morning-heavy"), "MorningView { width: parent.width; model: page.m }", m, 424,
                        200, 500, false,
                        {QStringLiteral("pickUpBlock"), QStringLiteral("stillPausedLine"),
                         QStringLiteral("morningSubtitle")},
                        {QStringLiteral("alsoList"), QStringLiteral("morningEmpty")}});
    }
    {
        test::BrainFixture& f = fixture({});
        states.push_back(std::make_unique<AppState>(f.t.rt()));
        auto* m = new MorningModel(*f.brain, *f.store, *states.back(), f.t.rt(), &app);
        screens.append({QStringLiteral("morning-empty"), "MorningView { width: parent.width; model: page.m }", m, 424,
                        120, 300, false, {QStringLiteral("morningEmpty")},
                        {QStringLiteral("pickUpButton"), QStringLiteral("morningSubtitle")}});
    }

    // The welcome-back card, with and without a thread.
    {
        test::BrainFixture& f = fixture({});
        const QList<WorkThread> three = threeThreads(f);
        WorkThread fourth = placed(f, QStringLiteral("notes"), QStringLiteral("Team notes"), QStringLiteral("Mail"),
                                   QStringLiteral("org.example.mail"), QStringLiteral("Notes"), 2);
        f.addThreads(three + QList<WorkThread>{fourth});
        DayEntry place;
        place.app = QStringLiteral("Writer");
        place.bundleID = editor;
        place.title = QStringLiteral("Quarterly plan draft.odt");
        place.start = f.t.clock.now().addSecs(-4000);
        auto* m = new WelcomeBackModel(*f.brain, *f.store, f.t.rt(), 65, QStringLiteral("plan"), place,
                                       {three[1], three[2], fourth}, &app);
        screens.append({QStringLiteral("welcome-thread"), "WelcomeBackView { width: parent.width; model: page.m }", m,
                        404, 250, 600, false,
                        {QStringLiteral("pickUpBlock"), QStringLiteral("alsoList"), QStringLiteral("awayLine"),
                         QStringLiteral("pickUpButton")},
                        {QStringLiteral("nothingText")}});
    }
    {
        test::BrainFixture& f = fixture({});
        auto* m = new WelcomeBackModel(*f.brain, *f.store, f.t.rt(), 20, std::nullopt, std::nullopt, {}, &app);
        screens.append({QStringLiteral("welcome-none"), "WelcomeBackView { width: parent.width; model: page.m }", m, 404,
                        120, 300, false, {QStringLiteral("nothingText"), QStringLiteral("awayLine")},
                        {QStringLiteral("pickUpButton"), QStringLiteral("alsoList")}});
    }

    // The quick note: with a target; without one, text typed; with the picker open.
    {
        test::BrainFixture& f = fixture({});
        f.addThreads(threeThreads(f));
        f.stay(f.at(QStringLiteral("Writer"), editor, QStringLiteral("Quarterly plan draft.odt")), 20);
        auto* m = new NoteModel(*f.brain, *f.store, f.t.rt(), QStringLiteral("control option space"), &app);
        m->setText(QStringLiteral("Ask Priya about the travel line"));
        screens.append({QStringLiteral("note-target"), "NoteView { width: parent.width; model: page.m }", m, 504, 100,
                        260, false, {QStringLiteral("targetTitle"), QStringLiteral("saveButton")},
                        {QStringLiteral("picker"), QStringLiteral("makeThreadButton"), QStringLiteral("pickFirst")}});
    }
    {
        test::BrainFixture& f = fixture({});
        f.addThreads(threeThreads(f));
        f.stay(f.at(QStringLiteral("Browser"), browser, QStringLiteral("Lunch menu")), 20);
        auto* m = new NoteModel(*f.brain, *f.store, f.t.rt(), QStringLiteral("control option space"), &app);
        m->setText(QStringLiteral("Book the room for Thursday"));
        screens.append({QStringLiteral("note-pick"), "NoteView { width: parent.width; model: page.m }", m, 504, 100,
                        260, false, {QStringLiteral("makeThreadButton"), QStringLiteral("pickFirst")},
                        {QStringLiteral("picker")}});
        auto* open = new NoteModel(*f.brain, *f.store, f.t.rt(), QStringLiteral("control option space"), &app);
        open->togglePicker();
        screens.append({QStringLiteral("note-picker"), "NoteView { width: parent.width; model: page.m }", open, 504,
                        100, 360, false, {QStringLiteral("picker")}, {}});
    }

    // The question and reopen blocks, framed and unframed; the undo and paused lines.
    {
        test::BrainFixture& f = fixture({});
        f.addThreads(threeThreads(f));
        auto* actions = new QuestionActions(&app);
        actions->showNameAction = [] {};
        const Brain::Stuck app1 = Brain::Stuck::unreadable(QStringLiteral("Agenda"),
                                                           QStringLiteral("com.momenta.agenda.macos"),
                                                           f.t.clock.now().addSecs(-960));
        Sighting s;
        s.app = QStringLiteral("Browser");
        s.bundleID = browser;
        s.title = QStringLiteral("Quarterly planning \u2013 a very long page title that cannot fit in the row at all");
        s.start = f.t.clock.now().addSecs(-600);
        for (const bool framed : {true, false}) {
            const QString frame = framed ? QStringLiteral("framed") : QStringLiteral("unframed");
            screens.append({QStringLiteral("question-app-") + frame,
                            "QuestionBlock { width: parent.width; model: page.m }",
                            new QuestionBlock(app1, f.store.get(), actions, framed, &app), 424, 100, 300, false,
                            {QStringLiteral("showNameButton"), QStringLiteral("skipButton")}, {}});
            screens.append({QStringLiteral("question-window-") + frame,
                            "QuestionBlock { width: parent.width; model: page.m }",
                            new QuestionBlock(Brain::Stuck::unplaced(s), f.store.get(), new QuestionActions(&app), framed, &app), 424,
                            100, 300, true, {QStringLiteral("skipButton")}, {QStringLiteral("showNameButton")}});
            screens.append({QStringLiteral("reopen-") + frame, "ReopenBlock { width: parent.width; model: page.m }",
                            new ReopenBlock(QStringLiteral("Quarterly plan"), f.t.clock.now().addSecs(-86400 * 3),
                                            f.t.clock, framed, &app),
                            424, 80, 200, false, {QStringLiteral("closeAgainButton"), QStringLiteral("okButton")}, {}});
        }
        f.brain->offerUndo(QStringLiteral("Moved \u201CBudget 2026.ods\u201D to Quarterly plan. It was in Budget review "
                                          "for the design team."),
                           [] {});
        f.brain->pause(false);
        screens.append({QStringLiteral("line-undo"), "UndoLine { width: parent.width; model: page.m }",
                        new UndoLine(*f.brain, &app), 424, 30, 80, true, {QStringLiteral("undoLine")}, {}});
        screens.append({QStringLiteral("line-paused"), "StillPausedLine { width: parent.width; model: page.m }",
                        new StillPausedLine(*f.brain, f.t.clock, &app), 424, 30, 80, false,
                        {QStringLiteral("stillPausedLine")}, {}});
    }

    const Theme3 themes[] = {{"light", false, false}, {"dark", true, false}, {"dark-high-contrast", true, true}};
    // A second argument renders only the screens whose name starts with it.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Screen& s : screens)
        for (const Theme3& t : themes)
            if (s.name.startsWith(only))
            render(s, t, engine, settings, theme, out);

    if (!g_failures.isEmpty()) {
        std::fprintf(stderr, "%lld visual checks failed; images in %s\n", qlonglong(g_failures.size()),
                     qPrintable(out.path()));
        return 1;
    }
    std::printf("all visual checks passed; images in %s\n", qPrintable(out.path()));
    return 0;
}
