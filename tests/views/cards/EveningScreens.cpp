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
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "shell/ClosesItself.h"
#include "shell/design/FontSet.h"
#include "shell/design/Theme.h"
#include "sorting/BrainFixture.h"
#include "views/cards/EveningActions.h"
#include "views/cards/EveningView.h"
#include "views/threads/ViewEnvironment.h"
#include "views/threads/ViewTypes.h"
#include "../../shell/visual/ScreenChecks.h"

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
using namespace vesk::test;

namespace {

struct Theme3 {
    const char* name;
    bool dark;
    bool highContrast;
};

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

// Visible texts that are cut although the screen says everything fits.
void checkNothingCut(QQuickItem* root, const QString& where, const QStringList& mayCut)
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        todo.append(item->childItems());
        if (!item->isVisible() || !item->inherits("QQuickText") || !item->property("truncated").toBool())
            continue;
        const QString text = item->property("text").toString();
        bool allowed = false;
        for (const QString& m : mayCut)
            allowed = allowed || text.startsWith(m);
        if (!allowed)
            fail(QStringLiteral("%1: text \"%2\" is cut").arg(where, text));
    }
}

void render(const Screen& s, const Theme3& t, QQmlEngine& engine, FakeDesktopSettings& settings, vesk::Theme& theme,
    const QDir& out)
{
    settings.dark = t.dark;
    settings.highContrast = t.highContrast;
    settings.moreContrast = t.highContrast;
    settings.announceChange();
    const QString where = QStringLiteral("evening-") + s.name + QLatin1Char('-') + QString::fromLatin1(t.name);

    Card card(s.now);
    QQuickWindow view;
    view.setColor(theme.track());
    ViewEnvironment::of(view).setInCard(true);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/vesk/views/qml/EveningCard.qml")));
    // The rows are in place before the card asks for them.
    if (s.arrange)
        s.arrange(card);
    auto* root = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue<QObject*>(card.view.get())}}));
    if (!root) {
        fail(where + QStringLiteral(": did not load: ") + component.errorString());
        return;
    }
    std::unique_ptr<QQuickItem> owned(root);
    root->setParentItem(view.contentItem());
    root->setWidth(520);
    root->setHeight(root->implicitHeight());
    view.setGeometry(20, 20, 520, int(std::ceil(root->height())));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        fail(where + QStringLiteral(": never shown"));
        return;
    }
    grab(view);
    root->setHeight(root->implicitHeight());
    view.setGeometry(20, 20, 520, int(std::ceil(root->height())));
    const QImage image = grab(view);
    image.save(out.filePath(where + QStringLiteral(".png")));
    expect(hasContent(image), where + QStringLiteral(" is empty"));
    expect(image.width() == int(520 * view.devicePixelRatio()),
        QStringLiteral("%1: width %2, expected 520").arg(where).arg(image.width()));
    const double h = root->height();
    expect(h >= s.minHeight && h <= s.maxHeight,
        QStringLiteral("%1: height %2 outside %3..%4").arg(where).arg(h).arg(s.minHeight).arg(s.maxHeight));
    checkTexts(root, where);
    // The long invoice title is meant to be cut in its row.
    checkNothingCut(root, where, {QStringLiteral("Invoices for March")});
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QML_DISABLE_DISTANCEFIELD", "1");
    qputenv("TZ", "Europe/Berlin");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: evening_screens <output folder>\n");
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
        {"org.example.chat", QColor(0x6e, 0x6f, 0x95), QColor(0xf2, 0xa8, 0x78)},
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

    // The pointer rests far from the screens, so nothing shows hovered by it.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());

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
        {QStringLiteral("empty"), [](Card&) {}, at(5, 17, 30), 150},
        {QStringLiteral("done"), [](Card& c) {
             c.sixThreads();
             c.view->appeared();
             c.view->closeDay();
         },
            at(5, 17, 30), 150, 400},
    };
    (void)t1;

    const Theme3 themes[] = {{"light", false, false}, {"dark", true, false}, {"dark-high-contrast", true, true}};
    for (const Screen& s : screens)
        for (const Theme3& t : themes)
            render(s, t, engine, settings, theme, out);

    if (!g_failures.isEmpty()) {
        for (const QString& f : g_failures)
            std::fprintf(stderr, "%s\n", qPrintable(f));
        std::fprintf(stderr, "%lld visual checks failed; images in %s\n", qlonglong(g_failures.size()),
            qPrintable(out.path()));
        return 1;
    }
    std::printf("all visual checks passed; images in %s\n", qPrintable(out.path()));
    return 0;
}
