// Renders the sliding choice, the day line, the nested tabs, the privacy summary and
// the month's share picture under an X server, in light, dark and dark high contrast, to
// <folder>/threads/<view>-<state>-<theme>.png, and checks them with the design system's
// screen checks: width, height within bounds, not empty, the intended font families in
// plain text, no text cut that should fit.
//
// usage: thread_screens_draw <output folder>
#include "model/AppState.h"
#include "model/Runtime.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "platform/fake/FakeEnvironment.h"
#include "shell/design/FontSet.h"
#include "shell/design/Theme.h"
#include "views/threads/DayLine.h"
#include "views/threads/ShareCardView.h"
#include "views/threads/SlidingChoice.h"
#include "views/threads/ViewTypes.h"
#include "views/threads/WhereThingsGo.h"
#include "../../shell/visual/ScreenChecks.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using namespace vesk;
using namespace vesk::screens;

namespace {

struct Theme3 {
    const char* name;
    bool dark;
    bool highContrast;
};

struct Screen {
    QString name;
    QByteArray qml;
    QObject* model = nullptr;
    int width = 420;
    int minHeight = 10;
    int maxHeight = 400;
    std::function<void(const QImage&, QQuickItem*, const QString&)> check;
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

void setTheme(const Theme3& t, FakeDesktopSettings& settings)
{
    settings.dark = t.dark;
    settings.highContrast = t.highContrast;
    settings.moreContrast = t.highContrast;
    settings.announceChange();
}

void render(const Screen& s, const Theme3& t, QQmlEngine& engine, FakeDesktopSettings& settings, vesk::Theme& theme,
    const QDir& out)
{
    setTheme(t, settings);
    const QString where = s.name + QLatin1Char('-') + QString::fromLatin1(t.name);
    QQuickWindow view;
    view.setColor(theme.surface());
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vesk.Design\nimport Vesk.Views\n"
                      "Rectangle { id: page; property var m; color: Design.surface; width: "
        + QByteArray::number(s.width) + "; implicitHeight: body.implicitHeight + 24\n"
                                        "Item { id: body; x: 12; y: 12; width: page.width - 24; implicitHeight: childrenRect.height\n"
        + s.qml + "\n} }",
        QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/Screen.qml")));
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
    checkTexts(root, where);
    checkNothingCut(root, where);
    if (s.check)
        s.check(image, root, where);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QML_DISABLE_DISTANCEFIELD", "1");
    qputenv("TZ", "Europe/Berlin");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: thread_screens_draw <output folder>\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("threads"));
    out.cd(QStringLiteral("threads"));
    if (Design::registerFonts({QStringLiteral(VESK_FONT_DIR)}) == 0) {
        std::fprintf(stderr, "SKIP the program's fonts were not built\n");
        return 77;
    }

    QTemporaryDir temp;
    FakeAppCatalog apps;
    FakeDesktopSettings settings;
    settings.compositor = false;
    Theme theme(settings, &apps);
    theme.applyFontSet(QStringLiteral("B"));
    QQmlEngine engine;
    theme.install(engine);
    registerViewTypes();
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());

    FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(15, 0)));
    FakeEnvironment env;
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), temp.filePath(QStringLiteral("data")));
    Runtime runtime(clock, env, temp.filePath(QStringLiteral("settings")));

    QList<Screen> screens;

    // The sliding choice: nothing chosen, and each end chosen.
    for (const std::optional<QString>& value :
        {std::optional<QString>(), std::optional<QString>(QStringLiteral("system")), std::optional<QString>(QStringLiteral("dark"))}) {
        auto* choice = new SlidingChoice(SlidingChoice::appearanceOptions(), QStringLiteral("Appearance"),
            {[value] { return value; }, [](const QString&) {}}, &app);
        screens.append({QStringLiteral("sliding-") + value.value_or(QStringLiteral("none")),
            "SlidingChoice { width: 330; model: page.m }", choice, 354, 40, 60, {}});
    }

    // The day line: the usual week, a stop before the start with no workdays, and times
    // outside the line (and outside the pickers' list).
    const auto dayScreen = [&](const QString& state, const Preferences& prefs, int width) {
        auto* appState = new AppState(runtime, &app);
        appState->setPrefs(prefs);
        auto* line = new DayLine(*appState, DayLine::halfHourTimes(), DayLine::weekFromMonday(), &app);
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
        new WhereThingsGo(true, &app), 480, 200, 420, {}});
    screens.append({QStringLiteral("where-direct"), "WhereThingsGo { width: parent.width; model: page.m }",
        new WhereThingsGo(false, &app), 480, 150, 360, {}});
    screens.append({QStringLiteral("where-narrow"), "WhereThingsGo { width: parent.width; model: page.m }",
        new WhereThingsGo(true, &app), 260, 300, 800, {}});

    const Theme3 themes[] = {{"light", false, false}, {"dark", true, false}, {"dark-high-contrast", true, true}};
    for (const Screen& s : screens)
        for (const Theme3& t : themes)
            render(s, t, engine, settings, theme, out);

    // The month's share picture: drawn without a window, the same in every appearance.
    const struct {
        const char* state;
        History::Month month;
        const char* fontSet;
    } shares[] = {
        {"share-month", {1204, 37, 6, 14, QStringLiteral("March")}, "B"},
        {"share-empty", {0, 0, 0, 0, QStringLiteral("February")}, "B"},
        {"share-large-fontset-c", {9876543, 1234, 1, 31, QStringLiteral("September")}, "C"},
    };
    for (const auto& s : shares) {
        theme.applyFontSet(QString::fromLatin1(s.fontSet));
        std::optional<QImage> first;
        for (const Theme3& t : themes) {
            setTheme(t, settings);
            const QString where = QString::fromLatin1(s.state) + QLatin1Char('-') + QString::fromLatin1(t.name);
            const QImage image = ShareCardView(s.month).render();
            image.save(out.filePath(where + QStringLiteral(".png")));
            expect(image.size() == QSize(1800, 760), where + QStringLiteral(": not 1800 by 760"));
            expect(hasContent(image), where + QStringLiteral(" is empty"));
            if (!first)
                first = image;
            else
                expect(image == *first, where + QStringLiteral(": differs between appearances"));
        }
    }
    theme.applyFontSet(QStringLiteral("B"));

    if (!g_failures.isEmpty()) {
        std::fprintf(stderr, "%lld visual checks failed; images in %s\n", qlonglong(g_failures.size()),
            qPrintable(out.path()));
        return 1;
    }
    std::printf("all visual checks passed; images in %s\n", qPrintable(out.path()));
    return 0;
}
