// Renders the thread views under an X server in their main states, in light, dark and
// dark high contrast, to <folder>/threads/<view>-<state>-<theme>.png, and checks them
// with the design system's screen checks: width, height within bounds, not empty, the
// intended font families in plain text, and no text cut that should fit.
//
// usage: thread_screens <output folder>
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeEnvironment.h"
#include "views/threads/NoteLine.h"
#include "views/threads/OpenThreadID.h"
#include "texts/PlaceTexts.h"
#include "views/threads/TabFixer.h"
#include "views/threads/ThreadTabs.h"
#include "views/threads/TrailList.h"
#include "views/threads/TrailRow.h"
#include "views/threads/ViewEnvironment.h"
#include "views/ViewTypes.h"
#include "support/visual/ScreenRender.h"

#include <QQuickItem>
#include <QTimeZone>

#include <functional>

using namespace vesk;
using namespace vesk::screens;

namespace {

// One screen: its QML (the root has `property var m`), the model, the width, the
// bounds of its height and whether a text in it may be cut.
struct Screen {
    // Joined with the theme's name into the label for pictures and messages, so two screens must
    // not share a name.
    QString name;
    QByteArray qml;
    // May stay null for QML that does not use page.m, as in "parts-all" at the end.
    QObject* model = nullptr;
    int width = 420;
    int minHeight = 10;
    int maxHeight = 400;
    bool mayCut = false;
    // Passed on to renderItem for setup that needs the window, which does not exist yet when the
    // screens are listed.
    std::function<void(QQuickWindow&)> prepare;
    // Further checks of the image.
    std::function<void(const QImage&, QQuickItem*, const QString&)> check;
};

QDateTime at(int day, int hour, int minute) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); }

// Without an end the visit counts as still going on, since the field stays empty. The match names
// thread t1 in every case.
DayEntry entry(const QString& title, const QString& bundleID, const QString& app, QDateTime start,
    std::optional<QDateTime> end = std::nullopt)
{
    DayEntry e;
    e.start = start;
    e.end = end;
    e.app = app;
    e.bundleID = bundleID;
    e.title = title;
    e.match.kind = Match::Kind::thread;
    e.match.threadID = QStringLiteral("t1");
    e.match.how = QStringLiteral("rule");
    return e;
}

void render(ScreenProgram& program, const Screen& s, const Theme3& t)
{
    // The theme has to be in place before the next statement, which reads the surface colour from
    // it.
    program.setTheme(t);
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);
    const Rendered r = renderItem(program, pageSource(s.qml, s.width),
        {{QStringLiteral("m"), QVariant::fromValue(s.model)}}, program.theme().surface(), s.width, where, std::nullopt, s.prepare);
    if (!r)
        return;
    checkRendered(r, s.width, where, s.minHeight, s.maxHeight);
    checkTexts(r.root.get(), where);
    // Gets the image as well as the items, so a check can find an item's position and then look at
    // the pixels there.
    if (s.check)
        s.check(r.image, r.root.get(), where);
    if (!s.mayCut)
        checkNothingCut(r.root.get(), where);
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "thread_screens", QStringLiteral("threads"));
    // A code that is present ends the run even if it is 0, before any store or view exists.
    if (program.exitCode)
        return *program.exitCode;
    program.addIcons({QStringLiteral("org.example.mail"), QStringLiteral("org.example.browser"),
        QStringLiteral("org.example.editor"), QStringLiteral("org.example.sheet"), QStringLiteral("org.example.chat")});

    // The fixed "now" of the notes, tabs and trails: 5 March 2026, 15:00. Entries on day 4 are
    // thus from yesterday, and the one that began at 14:02 began 58 minutes ago.
    FakeClock clock(at(5, 15, 0));
    FakeEnvironment env;
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), program.temp.filePath(QStringLiteral("data")));
    Runtime runtime(clock, env, program.temp.filePath(QStringLiteral("settings")));
    ThreadStore threads(runtime);

    WorkThread noted;
    noted.id = QStringLiteral("t1");
    noted.title = QStringLiteral("Quarterly plan");
    // Oldest first: 2, 4 and 5 March. Three notes leave two older ones for the "older" screen to
    // unfold.
    noted.notes = {{at(2, 9, 0), QStringLiteral("Ask Priya for the March figures")},
        {at(4, 17, 40), QStringLiteral("Budget table is half done; the travel line is still missing")},
        {at(5, 11, 5), QStringLiteral("Finish the summary and send it to the team before Friday")}};
    noted.lastTouched = at(5, 14, 0);
    // Has no notes, for the "empty" note line, and a right-to-left title in Hebrew letters.
    WorkThread bare;
    bare.id = QStringLiteral("t2");
    bare.title = QStringLiteral("\u05ea\u05db\u05e0\u05d9\u05ea \u05e8\u05d1\u05e2\u05d5\u05e0\u05d9\u05ea");
    bare.lastTouched = at(5, 10, 0);
    // Used by no screen directly; it is in the store so that the chooser has more than one other
    // thread to work with.
    WorkThread third;
    third.id = QStringLiteral("t3");
    third.title = QStringLiteral("Hiring loop for the data team");
    threads.setThreads({noted, bare, third});

    const QString mail = QStringLiteral("org.example.mail");
    const QString browser = QStringLiteral("org.example.browser");
    // Newest first. The last entry repeats the first one's app and title in different letter case
    // on an earlier day, so the six entries hold five distinct titles if case is ignored.
    const QList<DayEntry> six{
        entry(QStringLiteral("Inbox \u2013 figures for March"), mail, QStringLiteral("Mail"), at(5, 14, 2)),
        entry(QStringLiteral("Quarterly plan draft.odt"), QStringLiteral("org.example.editor"), QStringLiteral("Writer"),
            at(5, 13, 10), at(5, 13, 58)),
        entry(QStringLiteral("Budget 2026.ods"), QStringLiteral("org.example.sheet"), QStringLiteral("Sheets"), at(5, 12, 0),
            at(5, 12, 40)),
        entry(QStringLiteral("#planning"), QStringLiteral("org.example.chat"), QStringLiteral("Chat"), at(5, 11, 0),
            at(5, 11, 20)),
        entry(QStringLiteral("Travel policy \u2013 Company wiki"), browser, QStringLiteral("Browser"), at(4, 16, 0),
            at(4, 16, 30)),
        entry(QStringLiteral("inbox \u2013 FIGURES for march"), mail, QStringLiteral("Mail"), at(3, 9, 0), at(3, 9, 30)),
    };
    // Holds eight entries after the two appends: seven distinct titles, plus the repeated inbox.
    QList<DayEntry> seven = six;
    seven.append(entry(QStringLiteral("Team calendar"), browser, QStringLiteral("Browser"), at(2, 9, 0), at(2, 9, 10)));
    seven.append(entry(QStringLiteral("Expense report form"), browser, QStringLiteral("Browser"), at(1, 9, 0), at(1, 9, 10)));
    const QList<DayEntry> longTitles{
        entry(QStringLiteral("A very long document title that keeps going well past the width of any card row.odt"),
            QStringLiteral("org.example.editor"), QStringLiteral("Writer"), at(5, 14, 50)),
        entry(QStringLiteral("\u05d3\u05d5\u05d7 \u05e8\u05d1\u05e2\u05d5\u05e0\u05d9 \u2013 \u05d8\u05d9\u05d5\u05d8\u05d4 \u05e1\u05d5\u05e4\u05d9\u05ea"),
            browser, QStringLiteral("Browser"), at(5, 13, 0), at(5, 13, 30)),
        entry(QStringLiteral("\u062a\u0642\u0631\u064a\u0631 \u0627\u0644\u0645\u064a\u0632\u0627\u0646\u064a\u0629"), mail,
            QStringLiteral("Mail"), at(4, 10, 0), at(4, 10, 30)),
    };

    OpenThreadID openID;
    QList<Screen> screens;
    const auto noteScreen = [&](const QString& state, const WorkThread& t, bool editable,
                                std::function<void(NoteLine&)> set) {
        auto* line = new NoteLine(t, threads, clock, editable, &program.app);
        // Skips an empty function, which would throw when called. The state is set once here and
        // stays for all themes.
        if (set)
            set(*line);
        screens.append({QStringLiteral("note-") + state, "NoteLine { width: parent.width; model: page.m }", line, 420, 18,
            200, false, {}, {}});
    };
    noteScreen(QStringLiteral("idle"), noted, true, {});
    noteScreen(QStringLiteral("hovered"), noted, true, [](NoteLine& l) { l.setHover(true); });
    noteScreen(QStringLiteral("editing"), noted, true, [](NoteLine& l) { l.beginEditing(); });
    // Needs a thread with more than one note, otherwise there is nothing older to show.
    noteScreen(QStringLiteral("older"), noted, true, [](NoteLine& l) { l.toggleOlder(); });
    noteScreen(QStringLiteral("empty"), bare, true, {});
    noteScreen(QStringLiteral("readonly"), noted, false, {});

    // Tabs over a coloured row, so the rings between icons show the colour through.
    const QByteArray tabsRow = R"(
        Rectangle {
            width: parent.width; height: tabs.height; radius: 10; color: Design.dark ? "#33486f" : "#e3e9f3"
            ThreadTabs {
                id: tabs; width: parent.width; model: page.m
                Item {
                    width: parent.width; implicitHeight: 52; height: 52
                    PlainText { x: 8; y: 6; text: "Quarterly plan"; font.pixelSize: 15; font.weight: Font.DemiBold }
                    TabIcons { x: 8; y: 28; model: page.m }
                    RowTime { anchors.right: parent.right; anchors.rightMargin: 8; y: 6; text: "14:02" }
                }
            }
        })";
    // Where two icons overlap, a 2-point ring lets the row's colour through; inside an
    // icon the badge is drawn.
    const auto checkRings = [](const QImage& image, QQuickItem* root, const QString& where) {
        auto* rings = root->findChild<QQuickItem*>(QStringLiteral("tabRings"));
        // A ring can be measured only where two icons overlap, so rows with hidden rings or fewer
        // than two badges are passed over.
        if (!rings || !rings->isVisible() || rings->property("badges").toList().size() < 2)
            return;
        const QPointF origin = rings->mapToScene(QPointF(0, 0));
        const qreal ratio = image.devicePixelRatio();
        // Takes a point relative to the rings item and reads the image there. Scene units are
        // scaled to pixels: with the origin at (30, 40) and a ratio of 2, px(12, 12) reads pixel
        // (84, 104).
        const auto px = [&](double x, double y) {
            return image.pixel(int((origin.x() + x) * ratio), int((origin.y() + y) * ratio));
        };
        // Sampled from the picture because the row's colour depends on the theme. The icons are
        // placed at x 8 in the row, which leaves room for a point 6 to their left.
        const QRgb behind = px(-6, 12); // the row, left of the icons
        expect(colourDistance(px(18.9, 12), behind) < 40, where + QStringLiteral(": no ring between the icons"));
        // Keeps the ring check honest: if no icons were drawn, the point at 18.9 would show the
        // row's colour too and pass. The first point must be nearer to the row than 40, this one
        // farther.
        expect(colourDistance(px(12, 12), behind) > 40, where + QStringLiteral(": the first icon is missing"));
    };
    const auto tabsScreen = [&](const QString& state, const QList<DayEntry>& entries, bool spelled, bool open,
                                int maxHeight, bool mayCut) {
        auto* own = new OpenThreadID(&program.app);
        // The 8 equals the x of the title and the icons in tabsRow; change them together to keep
        // the tabs aligned with the row.
        auto* t = new ThreadTabs(QStringLiteral("t1"), spelled, TabsPlace::row(8), *own, clock, &program.app);
        t->setEntries(entries);
        // Toggled after the entries are set, and on a holder of its own, so the other tab screens
        // stay folded.
        if (open)
            t->toggle();
        // The row itself is 52 high, so a minimum of 50 catches a collapsed one. The maximum comes
        // from the caller, as unfolded tabs need far more than the 80 of a folded row.
        screens.append({QStringLiteral("tabs-") + state, tabsRow, t, 440, 50, maxHeight, mayCut, {}, checkRings});
    };
    tabsScreen(QStringLiteral("folded"), six, false, false, 80, false);
    // Leaves out the sixth entry, the repeated inbox, so this picture can be compared with
    // "folded", which includes it.
    tabsScreen(QStringLiteral("five"), six.mid(0, 5), false, false, 80, false);
    // Spelled names are cut at the end by design.
    tabsScreen(QStringLiteral("spelled"), six.mid(0, 5), true, false, 80, true);
    // Two entries that differ in letter case and time but not in app or wording.
    tabsScreen(QStringLiteral("single"), {six.first(), six.last()}, false, false, 80, false);
    tabsScreen(QStringLiteral("unfolded"), six, false, true, 300, false);
    tabsScreen(QStringLiteral("unfolded-long"), seven, false, true, 320, false);

    const auto trailScreen = [&](const QString& state, const QList<DayEntry>& entries, std::optional<int> cap,
                                 bool all, bool mayCut, int maxHeight) {
        auto* list = new TrailList(clock, 0, cap, &program.app);
        list->setEntries(entries);
        list->setAll(all);
        screens.append({QStringLiteral("trail-") + state, "TrailList { width: parent.width; model: page.m }", list, 420,
            20, maxHeight, mayCut, {}, {}});
    };
    // Eight entries against a cap of 5. The next screen has the same entries and cap but asks for
    // all, hence its larger maximum height.
    trailScreen(QStringLiteral("cut"), seven, 5, false, false, 260);
    trailScreen(QStringLiteral("expanded"), seven, 5, true, false, 320);
    // Three entries stay under the cap, so any cutting here is in the width: a long title beside a
    // Hebrew and an Arabic one.
    trailScreen(QStringLiteral("long-rtl"), longTitles, 5, false, true, 160);

    // In the Home window a row offers "Move"; with the chooser open it lists threads.
    auto* fixer = new TabFixer(threads, [](const DayEntry&, const QString&) {}, &program.app);
    const auto moveScreen = [&](const QString& state, bool moving) {
        auto* list = new TrailList(clock, 0, 5, &program.app);
        list->setEntries(six.mid(0, 3));
        // Taken after setEntries, as the rows stand for the entries; first() requires at least
        // one, and three were given.
        TrailRow* row = list->rowObjects().first();
        row->setFixer(fixer);
        // Reports a pointer over the row by hand, since the screens are drawn without a real one.
        // The row already has its fixer at this point.
        row->hoverChanged(true);
        if (moving)
            row->toggleMoving();
        // The window gets the same fixer as the row. The lambda copies the pointer, because it
        // runs in the loop at the end, when moveScreen has returned.
        screens.append({QStringLiteral("trail-") + state, "TrailList { width: parent.width; model: page.m }", list, 420,
            60, 260, false, [fixer](QQuickWindow& v) { ViewEnvironment::of(v).setTabFixer(fixer); }, {}});
    };
    moveScreen(QStringLiteral("move"), false);
    moveScreen(QStringLiteral("chooser"), true);

    // The small parts, each with a long and a right-to-left text.
    const WorkThread::Location longPlace{QStringLiteral("Google Chrome"), QStringLiteral("org.example.browser"),
        QStringLiteral("Quarterly planning \u2013 a very long page title that cannot fit in the row at all"), {},
        at(5, 9, 0), {}, {}};
    const WorkThread::Location rtlPlace{QStringLiteral("Mail"), mail,
        QStringLiteral("\u05d3\u05d5\u05d7 \u05e8\u05d1\u05e2\u05d5\u05e0\u05d9"), {}, at(5, 9, 0), {}, {}};
    const auto quoted = [](const QString& s) {
        QString q = s;
        // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
        // added for the quotes would be doubled too and end the QML string early. The text a"b
        // becomes "a\"b" with its outer quotes.
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return (QLatin1Char('"') + q + QLatin1Char('"')).toUtf8();
    };
    // Computed by the same function for both places; the long one also gets a time, the
    // right-to-left one none.
    const PlaceLineTexts longLine = placeLineTexts(longPlace, std::nullopt, QStringLiteral("14:05"));
    const PlaceLineTexts rtlLine = placeLineTexts(rtlPlace, std::nullopt, std::nullopt);
    // These parts take plain properties, not a model, so the texts are written into the QML source
    // itself. Each computed text must go through quoted(), or a quote in it would break the page.
    const QByteArray parts = "Column { width: parent.width; spacing: 10\n"
                             "PlaceLine { width: parent.width; lead: \"Last\"; bundleID: " + quoted(longLine.bundleID) + "; text: "
        + quoted(longLine.text) + "; tooltip: " + quoted(longLine.tooltip)
        + " }\n"
          "PlaceLine { width: parent.width; bundleID: " + quoted(rtlLine.bundleID) + "; text: "
        + quoted(rtlLine.text) + "; tooltip: " + quoted(rtlLine.tooltip)
        + " }\n"
          "PlaceLine { width: parent.width; text: \"Files\"; tooltip: \"Files\" }\n"
          "Row { spacing: 8; PlainText { text: \"Quarterly plan\"; font.pixelSize: 15; font.weight: Font.DemiBold } NewTag {} }\n"
          "WordsLine { width: parent.width; tag: \"Your note\"; text: "
        + quoted(QStringLiteral("Finish the summary and send it to the team before Friday, then book the room for the "
                                "review and ask Priya whether the travel line can wait until April."))
        + " }\n"
          "WordsLine { width: parent.width; tag: \"Your note\"; text: \"Short note\" }\n"
          "CardSection { width: parent.width; title: \"WHERE YOU'VE BEEN\"; first: true }\n"
          "CardSection { width: parent.width; title: \"CLOSED TODAY\" }\n"
          "}";
    // One flag covers the whole page: the long place may be cut, and so the short texts beside it
    // are not tested for cutting either.
    screens.append({QStringLiteral("parts-all"), parts, nullptr, 420, 150, 320, true, {}, {}});

    for (const Screen& s : screens)
        for (const Theme3& t : kThemes)
            render(program, s, t);

    return program.finish();
}
