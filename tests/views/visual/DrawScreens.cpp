// Renders the sliding choice, the day line, the nested tabs, the privacy summary and
// the month's share picture under an X server, in light, dark and dark high contrast, to
// <folder>/threads/<view>-<state>-<theme>.png, and checks them with the design system's
// screen checks: width, height within bounds, not empty, the intended font families in
// plain text, no text cut that should fit.
//
// usage: thread_screens_draw <output folder>
#include "model/AppState.h"
#include "model/Runtime.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeEnvironment.h"
#include "views/threads/DayLine.h"
#include "views/threads/ShareCardView.h"
#include "views/threads/SlidingChoice.h"
#include "views/ViewTypes.h"
#include "views/threads/WhereThingsGo.h"
#include "support/visual/ScreenRender.h"

#include <QQuickItem>

#include <functional>
#include <optional>

using namespace vesk;
using namespace vesk::screens;

namespace {

struct Screen {
    QString name;
    QByteArray qml;
    QObject* model = nullptr;
    int width = 420;
    int minHeight = 10;
    int maxHeight = 400;
    std::function<void(const QImage&, QQuickItem*, const QString&)> check;
};

void render(ScreenProgram& program, const Screen& s, const Theme3& t)
{
    program.setTheme(t);
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);
    const Rendered r = renderItem(program, pageSource(s.qml, s.width),
        {{QStringLiteral("m"), QVariant::fromValue(s.model)}}, program.theme().surface(), s.width, where);
    if (!r)
        return;
    checkRendered(r, s.width, where, s.minHeight, s.maxHeight);
    if (s.name != QLatin1String("nested-tabs-band")) // a drawing without text
        checkTexts(r.root.get(), where);
    checkNothingCut(r.root.get(), where);
    if (s.check)
        s.check(r.image, r.root.get(), where);
}

} // namespace

int main(int argc, char** argv)
{
    ScreenProgram program(argc, argv, "thread_screens_draw", QStringLiteral("threads"));
    if (program.exitCode)
        return *program.exitCode;

    FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(15, 0)));
    FakeEnvironment env;
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), program.temp.filePath(QStringLiteral("data")));
    Runtime runtime(clock, env, program.temp.filePath(QStringLiteral("settings")));

    QList<Screen> screens;

    // The sliding choice: nothing chosen, and each end chosen.
    for (const std::optional<QString>& value :
        {std::optional<QString>(), std::optional<QString>(QStringLiteral("system")), std::optional<QString>(QStringLiteral("dark"))}) {
        auto* choice = new SlidingChoice(SlidingChoice::appearanceOptions(), QStringLiteral("Appearance"),
            {[value] { return value; }, [](const QString&) {}}, &program.app);
        screens.append({QStringLiteral("sliding-") + value.value_or(QStringLiteral("none")),
            "SlidingChoice { width: 330; model: page.m }", choice, 354, 50, 70, {}});
    }

    // The day line: the usual week, a stop before the start with no workdays, and times
    // outside the line (and outside the pickers' list).
    const auto dayScreen = [&](const QString& state, const Preferences& prefs, int width) {
        auto* appState = new AppState(runtime, &program.app);
        appState->setPrefs(prefs);
        auto* line = new DayLine(*appState, DayLine::halfHourTimes(), DayLine::weekFromMonday(), &program.app);
        screens.append({QStringLiteral("dayline-") + state, "DayLine { width: parent.width; model: page.m }", line, width,
            300, 520, {}});
    };
    dayScreen(QStringLiteral("week"), Preferences{}, 520);
    Preferences reversed;
    reversed.startTime = QStringLiteral("17:00");
    reversed.stopTime = QStringLiteral("08:30");
    reversed.workdays = {};
    reversed.morningCard = false;
    reversed.whichThreadCard = false;
    dayScreen(QStringLiteral("reversed"), reversed, 520);
    Preferences outside;
    outside.startTime = QStringLiteral("05:15");
    outside.stopTime = QStringLiteral("25:00");
    outside.workdays = {7, 1, 2};
    dayScreen(QStringLiteral("outside-narrow"), outside, 380);

    // The nested tabs as the welcome band draws them.
    screens.append({QStringLiteral("nested-tabs-band"),
        "Rectangle { width: parent.width; height: 150; color: Design.fixedNavy; radius: 8; clip: true\n"
        "  NestedTabs { anchors.fill: parent; centre: 0.72 } }",
        nullptr, 520, 150, 200,
        [](const QImage& image, QQuickItem*, const QString& where) {
            // The outermost tab's top reaches the band's top edge at the centre line.
            const qreal r = image.devicePixelRatio();
            const QColor top = image.pixelColor(int((12 + 496 * 0.72) * r), int((12 + 1) * r));
            expect(colourDistance(top.rgb(), qRgb(0x24, 0x40, 0x6b)) > 10, where + QStringLiteral(": no tab at the top"));
        }});

    // The privacy summary with and without a hosted backend, and narrow.
    screens.append({QStringLiteral("where-backend"), "WhereThingsGo { width: parent.width; model: page.m }",
        new WhereThingsGo(true, &program.app), 480, 200, 420, {}});
    screens.append({QStringLiteral("where-direct"), "WhereThingsGo { width: parent.width; model: page.m }",
        new WhereThingsGo(false, &program.app), 480, 150, 360, {}});
    screens.append({QStringLiteral("where-narrow"), "WhereThingsGo { width: parent.width; model: page.m }",
        new WhereThingsGo(true, &program.app), 260, 300, 800, {}});

    for (const Screen& s : screens)
        for (const Theme3& t : kThemes)
            render(program, s, t);

    // The month's share picture: drawn without a window, the same in every appearance.
    const struct {
        const char* state;
        History::Month month;
        const char* fontSet;
    } shares[] = {
        {"share-month", {1204, 37, 6, 14, QStringLiteral("March")}, "B"},
        {"share-empty", {0, 0, 0, 0, QStringLiteral("February")}, "B"},
        {"share-large-fontset-c", {12480, 1234, 1, 31, QStringLiteral("September")}, "C"},
    };
    for (const auto& s : shares) {
        program.theme().applyFontSet(QString::fromLatin1(s.fontSet));
        std::optional<QImage> first;
        for (const Theme3& t : kThemes) {
            program.setTheme(t);
            const QString where = QString::fromLatin1(s.state) + QLatin1Char('-') + QString::fromLatin1(t.name);
            const QImage image = ShareCardView(s.month).render();
            image.save(program.out.filePath(where + QStringLiteral(".png")));
            expect(image.size() == QSize(1800, 760), where + QStringLiteral(": not 1800 by 760"));
            expect(hasContent(image), where + QStringLiteral(" is empty"));
            if (!first)
                first = image;
            else
                expect(image == *first, where + QStringLiteral(": differs between appearances"));
        }
    }
    program.theme().applyFontSet(QStringLiteral("B"));

    return program.finish();
}
