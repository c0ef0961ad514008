// Renders the design system under an X server (OpenGL, so shadows draw) to PNG files
// and checks them mechanically: every component at its expected size, no image
// empty, every text in the family it asks for, shadows where they belong.
//
// usage: design_screens <output folder>
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "shell/CardPanel.h"
#include "shell/CommandBarPanel.h"
#include "shell/QtDelays.h"
#include "shell/ScreenInfo.h"
#include "shell/ToastPanel.h"
#include "shell/ToastWindow.h"
#include "design/FontSet.h"
#include "design/Theme.h"
#include "model/Runtime.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeEnvironment.h"
#include "platform/linux/LinuxDesktopSettings.h"
#include "support/visual/ScreenChecks.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace vesk;

namespace {

using namespace vesk::screens;

// One variant of the sheet. The name becomes both the output folder and the prefix of failure
// messages, so two variants must not share it.
struct Sheet {
    const char* name;
    bool dark;
    bool highContrast;
    bool moreContrast;
    const char* fontSet;
};

// Settings and theme are shared by all the variants, so each call sets the font set and all three
// flags instead of relying on what the last call left. A problem is recorded and the run goes on
// to the next variant; main decides the exit code at the end.
void renderSheet(const Sheet& s, QQmlEngine& engine, FakeDesktopSettings& settings, Theme& theme, const QDir& out)
{
    theme.applyFontSet(QString::fromLatin1(s.fontSet));
    settings.dark = s.dark;
    settings.highContrast = s.highContrast;
    settings.moreContrast = s.moreContrast;
    // The flags are plain fields, so writing them tells nobody. The announcement comes after the
    // third one, when the settings describe one complete variant and not a mix of two.
    settings.announceChange();

    QQuickView view(&engine, nullptr);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(VESK_VISUAL_DIR "/Sheet.qml")));
    // Everything below needs the root object. The error list is tested first because first() must
    // not be called on an empty list.
    if (!view.rootObject()) {
        fail(QStringLiteral("%1: the sheet did not load: %2").arg(s.name, view.errors().isEmpty() ? QString() : view.errors().first().toString()));
        return;
    }
    view.show();
    // A window that is not exposed has drawn nothing worth grabbing, so the checks would judge an
    // empty image.
    if (!QTest::qWaitForWindowExposed(&view)) {
        fail(QStringLiteral("%1: window never shown").arg(s.name));
        return;
    }
    const QImage image = grab(view);
    const QString folder = QString::fromLatin1(s.name);
    out.mkpath(folder);
    image.save(out.filePath(folder + QStringLiteral("/sheet.png")));
    // The sheet is laid out in logical pixels and the image counts device pixels: at a ratio of 2
    // this expects 1960 by 2360.
    expect(image.size() == QSize(980, 1180) * view.devicePixelRatio(), folder + QStringLiteral(": sheet size"));
    checkTexts(view.rootObject(), folder);

    // Each named component: cut out, saved, not empty, at its size.
    QHash<QString, QQuickItem*> items;
    // Breadth first over the visual children, taking from the front and adding at the back. If two
    // items share an object name, the one met later replaces the earlier in the hash, so names on
    // the sheet need to be unique.
    QList<QQuickItem*> walk{view.rootObject()};
    while (!walk.isEmpty()) {
        QQuickItem* item = walk.takeFirst();
        walk.append(item->childItems());
        if (!item->objectName().isEmpty())
            items.insert(item->objectName(), item);
    }
    for (auto it = items.begin(); it != items.end(); ++it) {
        const QRect r = sceneRect(it.value());
        // A named item without area has nothing to cut out and is no failure here; the size checks
        // below still cover the ones they name.
        if (r.isEmpty())
            continue;
        const QImage crop = image.copy(r);
        crop.save(out.filePath(folder + QLatin1Char('/') + it.key() + QStringLiteral(".png")));
        expect(hasContent(crop), QStringLiteral("%1/%2 is empty").arg(folder, it.key()));
    }
    // A component that is not on the sheet gets -1 by -1, a size nothing below expects, so a
    // renamed or lost component fails its size check instead of being passed over.
    const auto size = [&](const char* name) {
        QQuickItem* item = items.value(QString::fromLatin1(name));
        return item ? QSizeF(item->width(), item->height()) : QSizeF(-1, -1);
    };
    // Width and height are reported apart. The tolerance is for fractional sizes such as 40 * 26 /
    // 34 = 30.588, which layout arithmetic need not reproduce to the last digit.
    const auto expectSize = [&](const char* name, QSizeF want) {
        const QSizeF got = size(name);
        expectNear(got.width(), want.width(), 0.01, QStringLiteral("%1/%2 width").arg(folder, name));
        expectNear(got.height(), want.height(), 0.01, QStringLiteral("%1/%2 height").arg(folder, name));
    };
    expectSize("bezelResting", {108, 48});
    expectSize("bezelLifted", {108, 48});
    expectSize("switchOff", {38, 24});
    expectSize("switchDayOn", {38, 24});
    expectSize("switchSmall", {30, 24});
    // The mark keeps a proportion of 34 to 26 at every size: widths of 40, 10 and 14 give heights
    // of about 30.59, 7.65 and 10.71.
    expectSize("threadMark", {40, 40 * 26.0 / 34});
    expectSize("threadMarkSmall", {10, 10 * 26.0 / 34});
    expectSize("threadMarkFourteen", {14, 14 * 26.0 / 34});
    expectSize("appBadgeApp", {32, 32});
    expectSize("appBadgeGeneric", {32, 32});
    expectSize("appBadgeMark", {32, 32});
    expectSize("keyCapsOne", {22, 23.5});
    // With no keys the row takes no width but still keeps a height of 1.5.
    expectSize("keyCapsNone", {0, 1.5});
    expectSize("icon-warning", {20, 20});
    expectSize("icon-arrowDown", {20, 20});
    // Only one side is pinned for these three; the other may change without failing here.
    expect(size("buttonSmallKey").height() == 30, folder + QStringLiteral("/buttonSmallKey height"));
    expect(size("buttonIcon").height() == 32, folder + QStringLiteral("/buttonIcon height"));
    expect(size("bezelPanel").width() == 360, folder + QStringLiteral("/bezelPanel width"));
    if (auto* label = items.value(QStringLiteral("buttonPlain"))) {
        // 14 at each side and 8 above and below the label.
        const auto texts = label->findChildren<QQuickItem*>();
        // Qt's text item has no public class, so it is found by its class name. Only the first
        // text counts: the button's size less the text's natural size must leave 14 + 14 = 28
        // across and 8 + 8 = 16 down, within half a pixel for font metrics.
        for (QQuickItem* t : texts)
            if (t->inherits("QQuickText")) {
                expectNear(label->width() - t->implicitWidth(), 28, 0.5, folder + QStringLiteral("/buttonPlain margins"));
                expectNear(label->height() - t->implicitHeight(), 16, 0.5, folder + QStringLiteral("/buttonPlain margins"));
                break;
            }
    }

    // Shadows: a lifted bezel casts the wide shadow below it; a resting one does not.
    const QRgb background = image.pixel(5, image.height() - 5);
    // The colour 12 pixels below the middle of the bezel's lower edge is compared with a bare
    // corner of the sheet. A distance of 3 or less counts as the same colour, so slight rendering
    // differences are not taken for a shadow.
    for (const char* name : {"bezelLifted", "bezelResting"}) {
        QQuickItem* item = items.value(QString::fromLatin1(name));
        if (!item)
            continue;
        const QRect r = sceneRect(item);
        const QRgb below = image.pixel(r.center().x(), r.bottom() + 12);
        const bool shaded = colourDistance(below, background) > 3;
        // Checks both directions: the lifted bezel must have the shadow and the resting one must
        // not. QByteArray makes this a comparison of text; two bare char pointers would compare
        // addresses.
        expect(shaded == (QByteArray(name) == "bezelLifted"),
            QStringLiteral("%1/%2: shadow below is %3").arg(folder, name, shaded ? u"there" : u"missing"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Turns off Qt Quick's distance field text. Qt reads this from the environment, so it is set
    // before the application and any scene exist.
    qputenv("QML_DISABLE_DISTANCEFIELD", "1");
    QApplication app(argc, argv);
    // Checked after QApplication is built, because that takes Qt's own options out of argc and
    // argv and leaves the folder at argv[1].
    if (argc < 2) {
        std::fprintf(stderr, "usage: design_screens <output folder>\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));

    const int fonts = Design::registerFonts({QStringLiteral(VESK_FONT_DIR)});
    // 77 is the exit code test harnesses commonly read as skipped. Without these fonts the family
    // checks could not say anything about the design.
    if (fonts == 0) {
        std::fprintf(stderr, "SKIP the program's fonts were not built\n");
        return 77;
    }

    // The real desktop settings on a bare X server with a fresh session bus: no
    // portal and no compositor, so the defaults hold and the windows are opaque.
    {
        // The only use of the real settings. The block ends their life before the fake ones, which
        // drive all the images, are made.
        LinuxDesktopSettings desktop;
        expect(!desktop.hasCompositor(), QStringLiteral("Xvfb reported a compositor"));
        expect(!desktop.darkAppearance() && !desktop.reduceMotion() && !desktop.screenReaderOn(),
            QStringLiteral("desktop settings are not the defaults on a bare session"));
    }

    // Holds the icon, the data folder and the settings, and removes them at the end. It is
    // declared before the objects that use its paths, so it outlives them.
    QTemporaryDir temp;
    QImage appIcon(64, 64, QImage::Format_ARGB32);
    appIcon.fill(QColor(0x3f, 0x5a, 0x8a));
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            appIcon.setPixelColor(x, y, QColor(0xf5, 0xc2, 0x7a));
    const QString appIconPath = temp.filePath(QStringLiteral("app.png"));
    appIcon.save(appIconPath);

    FakeDesktopSettings settings;
    settings.compositor = false; // Xvfb has no compositor: the windows are opaque
    FakeAppCatalog apps;
    apps.apps.insert(QStringLiteral("org.example.app"), appIconPath);
    Theme theme(settings, &apps);
    QQmlEngine engine;
    theme.install(engine);

    const Sheet sheets[] = {
        {"light", false, false, false, "B"},
        {"dark", true, false, false, "B"},
        {"dark-high-contrast", true, true, true, "B"},
        // The set with a figure family: key caps in Geist Mono, titles in Bricolage Grotesque.
        {"light-default-fonts", false, false, false, "default"},
    };
    for (const auto& s : sheets)
        renderSheet(s, engine, settings, theme, out);
    // The last sheet left the default set applied; the card and the toasts are drawn in set B.
    theme.applyFontSet(QStringLiteral("B"));

    // A card in its panel and two toasts, in light appearance.
    settings.dark = false;
    settings.highContrast = false;
    settings.moreContrast = false;
    settings.announceChange();
    FakeClock clock;
    FakeEnvironment env;
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), temp.filePath(QStringLiteral("data")));
    Runtime runtime(clock, env, temp.filePath(QStringLiteral("settings")));
    QtScreenInfo screens;
    QtDelays delays;

    CardPanel card(runtime, engine, screens, settings.hasCompositor());
    CardPanel::Showing sample;
    sample.view = QUrl::fromLocalFile(QStringLiteral(VESK_VISUAL_DIR "/Card.qml"));
    sample.tag = QStringLiteral("evening");
    sample.anchor = {CardPanel::Anchor::Kind::topRight, {}};
    sample.width = 428 + 48; // the sample's own width: a card is as wide as it is asked to be
    card.showCard(sample);
    if (!QTest::qWaitForWindowExposed(card.panel()))
        fail(QStringLiteral("card never shown"));
    else {
        const QImage image = grab(*card.panel());
        image.save(out.filePath(QStringLiteral("card.png")));
        expect(hasContent(image), QStringLiteral("card is empty"));
        // The showing asks only for the width, 476. The height of 206 is what the panel works out
        // from the view.
        expect(image.size() == QSize(428 + 48, 158 + 48) * card.panel()->devicePixelRatio(),
            QStringLiteral("card size %1x%2").arg(image.width()).arg(image.height()));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect's right() is the last pixel inside, so 1 is added to reach the true edge. On a
        // free area 1280 wide starting at 0, the card's edge must be at 1266.
        expect(card.panel()->geometry().right() + 1 == screen.right() + 1 - 14, QStringLiteral("card 14 from the right edge"));
        expect(card.panel()->geometry().top() == screen.top() + 10, QStringLiteral("card 10 under the top"));
        checkTexts(card.panel()->card(), QStringLiteral("card"));
    }
    card.closeCard();

    ToastPanel toasts(engine, delays, screens, settings);
    struct ToastCase {
        const char* file;
        QString title;
        std::optional<QString> detail;
        bool missed;
    };
    // A plain toast, a missed one, and a missed one with detail. The escapes around the plan's
    // name are Unicode isolates, which keep the name's writing direction from disturbing the
    // sentence.
    const ToastCase toastCases[] = {
        {"toast.png", QStringLiteral("Vesk forgot the last 15 minutes."), std::nullopt, false},
        {"toast-missed-short.png", QStringLiteral("Could not open that tab"), std::nullopt, true},
        {"toast-missed.png", QStringLiteral("Could not open that tab"),
            QStringLiteral("Vesk opened the browser; look for \u2068Quarterly plan\u2069 in its tabs."), true},
    };
    for (const auto& t : toastCases) {
        toasts.showToast(t.title, t.detail, t.missed);
        // One toast that fails to appear is recorded and the others are still tried.
        if (!QTest::qWaitForWindowExposed(toasts.panel())) {
            fail(QStringLiteral("toast never shown"));
            continue;
        }
        const QImage image = grab(*toasts.panel());
        image.save(out.filePath(QString::fromLatin1(t.file)));
        expect(hasContent(image), QStringLiteral("%1 is empty").arg(t.file));
        const double row = ToastPanel::rowWidth(t.title, t.detail);
        // The fraction is dropped before scaling: a row of 300.6 gives int(348.6) = 348, which a
        // ratio of 2 turns into 696. A row of 0 or less gives no width to compare with.
        if (row > 0)
            expect(image.width() == int(row + 28 + 20) * toasts.panel()->devicePixelRatio(),
                QStringLiteral("%1 width %2").arg(t.file).arg(image.width()));
        checkTexts(toasts.panel()->rootObject(), QString::fromLatin1(t.file));
    }

    // Failures are gathered over the whole run, so one run reports them together and leaves the
    // images to look at. The cast fits the count to %lld on every platform.
    if (!g_failures.isEmpty()) {
        std::fprintf(stderr, "%lld visual checks failed; images in %s\n", qlonglong(g_failures.size()), argv[1]);
        return 1;
    }
    std::printf("all visual checks passed; images in %s\n", argv[1]);
    return 0;
}
