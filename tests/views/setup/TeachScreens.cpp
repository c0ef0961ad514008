// Renders the teach overlay over a sample window in its stages and the app picker at 5
// and 6 columns, folded and open, in three appearances, to PNG files, and checks what
// can be checked mechanically: sizes and places, border colours, fonts, no empty image.
//
// usage: teach_screens <output folder>
#include "model/Runtime.h"
#include "model/SerialQueue.h"
#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "platform/fake/FakeEnvironment.h"
#include "platform/fake/FakeFrontWindowSource.h"
#include "platform/fake/FakeIdleClock.h"
#include "platform/fake/FakeWorkspace.h"
#include "seeing/AppPicker.h"
#include "seeing/InstalledApps.h"
#include "seeing/SeeingLayer.h"
#include "seeing/TeachModel.h"
#include "design/FontSet.h"
#include "design/Theme.h"

#include <QApplication>
#include <QDir>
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

// Messages of failed checks from both render passes. Checks only append here, so one bad picture
// does not stop the rest, and main turns a non-empty list into exit code 1.
QStringList g_failures;

void fail(const QString& what)
{
    g_failures.append(what);
    std::fprintf(stderr, "FAIL %s\n", qPrintable(what));
}

// Unlike an assertion, this returns after a failure, so a caller that goes on to use a pointer
// must test it separately. The message is built by the caller even when the check holds.
void expect(bool ok, const QString& what)
{
    if (!ok)
        fail(what);
}

// Looks at every second pixel of every second row and stops at the third distinct colour. A
// picture of one or two flat colours therefore counts as empty, and so does a null image, which
// has no rows.
bool hasContent(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 2)
                return true;
        }
    return false;
}

// Sum of the three channel differences, from 0 to 765, with alpha left out. For example, #000000
// and #0a0a0a are 30 apart, which is within the limit of 40 used for the outline's border.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Searches breadth first, starting with the root itself, so of several items with the same name
// the one nearest the root is returned. Hidden items are found too, so callers that care must ask
// isVisible themselves. The root must not be null.
QQuickItem* named(QQuickItem* root, const QString& name)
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

// The result is in scene units, not in pixels of a grabbed image; multiply by the device pixel
// ratio before reading pixels with it.
QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Every visible text asks for one of the program's families and gets it; none is
// elided unless `mayElide` names it.
void checkTexts(QQuickItem* root, const QString& where, const QSet<QString>& mayElide = {})
{
    QList<QQuickItem*> todo{root};
    int texts = 0;
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        // Skipped before its children are queued, so a hidden item takes its whole subtree out of
        // the check.
        if (!item->isVisible())
            continue;
        todo.append(item->childItems());
        // The classes are matched by name through the meta-object, which also accepts types
        // derived from them.
        if (!item->inherits("QQuickText") && !item->inherits("QQuickTextInput"))
            continue;
        const QString text = item->property("text").toString();
        if (text.isEmpty())
            continue;
        ++texts;
        const QFont font = item->property("font").value<QFont>();
        // QFont holds the family that was asked for and QFontInfo the one that was matched. They
        // differ when the family is not available and Qt falls back to another.
        expect(QFontInfo(font).family() == font.family(),
               QStringLiteral("%1: \"%2\" asks for %3 but gets %4").arg(where, text, font.family(), QFontInfo(font).family()));
        if (item->inherits("QQuickText")) {
            // 0 is Text.PlainText. The QML default is AutoText, so a text passes only if it sets
            // the format itself; otherwise a name containing markup could be rendered as rich
            // text.
            expect(item->property("textFormat").toInt() == 0, QStringLiteral("%1: \"%2\" is not plain text").arg(where, text));
            if (item->property("truncated").toBool() && !mayElide.contains(item->objectName()))
                fail(QStringLiteral("%1: \"%2\" is cut").arg(where, text));
        }
    }
    // Without this, a tree with no visible text would pass, since none of the checks above would
    // have run.
    expect(texts > 0, where + QStringLiteral(": no text"));
}

// One appearance to render in; the name becomes the last part of the picture's file name.
struct Look {
    const char* name;
    bool dark;
    bool highContrast;
};

void applyLook(const Look& look, FakeDesktopSettings& settings)
{
    settings.dark = look.dark;
    settings.highContrast = look.highContrast;
    settings.moreContrast = look.highContrast;
    // Announced last, so that whoever reacts to the change reads the new values and not a mix of
    // two looks.
    settings.announceChange();
}

void settle(SerialQueue& queue)
{
    // Each round runs the queued work and then the events, so that work set off by one round can
    // finish in the next. Six is a fixed number of rounds, not a wait for a condition.
    for (int i = 0; i < 6; ++i) {
        queue.flush();
        QCoreApplication::processEvents();
    }
}

// The sample chat window: a header with the chat's name and a status, messages and a field.
const QRectF kWindow(0, 0, 760, 540);
// This rectangle and kMessages are used twice: as frames of the elements in the fake tree and as
// the places where the outline is expected. Moving one must keep the stages' points inside it:
// (60, 28) lies in kName, (300, 200) in kMessages.
const QRectF kName(24, 18, 220, 22);
const QRectF kStatus(24, 44, 80, 14);
const QRectF kMessages(16, 84, 728, 372);

// One state of the overlay: the pointer is moved to hover, and then, if pick is set, that point is
// picked. readable is consulted for the outline stages only, to choose the expected element and
// border colour.
struct Stage {
    const char* name;
    QPointF hover;
    std::optional<QPointF> pick;
    bool readable;
};

// Makes one picture for each stage in each look, 15 in all. The tree is shared, while model and
// view are new for each picture, so no stage starts from the state of the one before.
void renderTeach(QQmlEngine& engine, Theme& theme, FakeDesktopSettings& settings, const QDir& out)
{
    FakeAccessibilityTree tree;
    const qint64 pid = 300;
    const auto app = tree.addApplication(pid, {.role = QStringLiteral("application")});
    const auto window = tree.add(app, {.role = QStringLiteral("frame"), .frame = kWindow});
    tree.setFocusedWindow(app, window);
    // The name is this long so that it overflows two lines on the card; the found stage checks
    // that it is cut there.
    tree.add(window, {.role = QStringLiteral("heading"),
                      .value = QStringLiteral("Design review with Anna Schmidt, Jonas Weber and the whole Berlin "
                                              "product team about the spring launch plan"),
                      .frame = kName});
    tree.add(window, {.role = QStringLiteral("panel"), .frame = kMessages});
    SerialQueue queue(QStringLiteral("tolm.accessibility"));
    FakeClock clock;

    // The veil stage hovers at (-20, -20), outside the window, so the pointer is over neither
    // element.
    const Stage stages[] = {
        {"veil", {-20, -20}, std::nullopt, false},
        {"outline-readable", {60, 28}, std::nullopt, true},
        {"outline-unreadable", {300, 200}, std::nullopt, false},
        {"found", {60, 28}, QPointF(60, 28), true},
        {"cannot", {300, 200}, QPointF(300, 200), false},
    };
    const Look looks[] = {{"light", false, false}, {"dark", true, false}, {"dark-high-contrast", true, true}};
    for (const Look& look : looks) {
        applyLook(look, settings);
        for (const Stage& s : stages) {
            const QString where = QStringLiteral("teach-%1-%2").arg(s.name, look.name);
            // The window's frame starts at (0, 0), so positions in the tree and in the rendered
            // scene are the same numbers and can be compared directly below.
            TeachModel model({tree, queue, clock}, pid, QStringLiteral("Chat"), kWindow);
            model.hover(s.hover);
            settle(queue);
            if (s.pick) {
                model.pick(*s.pick);
                settle(queue);
            }
            // Declared after the model and so destroyed before it: the scene does not outlive the
            // object it is bound to.
            QQuickView view(&engine, nullptr);
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            // Has to come before setSource, which creates the root object and applies these values
            // while doing so.
            view.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)}});
            view.setSource(QUrl::fromLocalFile(QStringLiteral(VESK_SCREENS_DIR "/TeachSample.qml")));
            if (!view.rootObject()) {
                fail(where + QStringLiteral(": did not load: ")
                     + (view.errors().isEmpty() ? QString() : view.errors().first().toString()));
                continue;
            }
            view.resize(kWindow.size().toSize());
            view.show();
            if (!QTest::qWaitForWindowExposed(&view)) {
                fail(where + QStringLiteral(": never shown"));
                continue;
            }
            // Gives the scene half a second to come to rest before it is grabbed and measured.
            QTest::qWait(500);
            const QImage image = view.grabWindow();
            image.save(out.filePath(where + QStringLiteral(".png")));
            expect(hasContent(image), where + QStringLiteral(": empty"));
            const double dpr = view.devicePixelRatio();

            QQuickItem* card = named(view.rootObject(), QStringLiteral("teachCard"));
            if (!card) {
                fail(where + QStringLiteral(": no card"));
                continue;
            }
            const QRectF c = sceneRect(card);
            expect(qFuzzyCompare(c.width(), 380.0), where + QStringLiteral(": card %1 wide").arg(c.width()));
            // The card ends 28 above the window's lower edge: 540 - 28 = 512, give or take half a
            // unit.
            expect(qAbs(c.bottom() - (kWindow.height() - 28)) < 0.5,
                   where + QStringLiteral(": card bottom at %1").arg(c.bottom()));
            expect(qAbs(c.center().x() - kWindow.width() / 2) < 1, where + QStringLiteral(": card not centred"));

            QQuickItem* outline = named(view.rootObject(), QStringLiteral("teachOutline"));
            const bool wantOutline = QString::fromLatin1(s.name).startsWith(QLatin1String("outline"));
            // A hidden outline is treated like a missing one and ends in the failure below. The
            // other stages do not check the outline at all.
            if (wantOutline && outline && outline->isVisible()) {
                const QRectF element = s.readable ? kName : kMessages;
                const QRectF o = sceneRect(outline);
                // The outline stands 3 outside the element on each side: kName at 24,18 with
                // 220x22 gives 21,15 with 226x28.
                expect(o == element.adjusted(-3, -3, 3, 3),
                       where + QStringLiteral(": outline at %1,%2 %3x%4").arg(o.x()).arg(o.y()).arg(o.width()).arg(o.height()));
                const QColor want = s.readable ? theme.textPrimary() : theme.textTertiary();
                // Reads the border one unit inside the left edge at half height, scaled to image
                // pixels. For kName at a ratio of 2, the point (22, 29) becomes pixel (44, 58).
                const QRgb got = image.pixel(int((o.left() + 1) * dpr), int(o.center().y() * dpr));
                expect(distance(got, want.rgb()) < 40,
                       where + QStringLiteral(": border %1, expected %2").arg(QColor(got).name(), want.name()));
            } else if (wantOutline) {
                fail(where + QStringLiteral(": no outline"));
            }
            if (QString::fromLatin1(s.name) == QLatin1String("found")) {
                QQuickItem* name = named(view.rootObject(), QStringLiteral("teachFoundName"));
                expect(name && name->property("lineCount").toInt() == 2 && name->property("truncated").toBool(),
                       where + QStringLiteral(": the long name is not cut at two lines"));
            }
            // Starts at the overlay, so texts elsewhere in the sample scene are not checked. The
            // found name is exempt because it is meant to be cut.
            checkTexts(named(view.rootObject(), QStringLiteral("teachView")), where, {QStringLiteral("teachFoundName")});
        }
    }
}

// Makes 12 pictures: three looks, two column counts, folded and open. The seeing layer and the
// installed apps are shared by all of them; only the picker and its view are made anew.
void renderPicker(QQmlEngine& engine, FakeDesktopSettings& settings, FakeAppCatalog& themeApps, const QString& iconPath,
                  const QDir& out)
{
    QTemporaryDir temp;
    FakeClock clock;
    FakeEnvironment env;
    env.vars.insert(QStringLiteral("TOLM_DATA_DIR"), temp.filePath(QStringLiteral("data")));
    Runtime runtime(clock, env, temp.filePath(QStringLiteral("settings")));
    FakeWorkspace workspace;
    FakeFrontWindowSource front;
    FakeIdleClock idle;
    FakeBrowserTabs browsers;
    SerialQueue accessibility(QStringLiteral("tolm.accessibility"));
    SerialQueue browser(QStringLiteral("tolm.browser"));
    SeeingLayer seeing(runtime, {workspace, front, idle, browsers, accessibility, browser});

    // Two catalogs are in play: this one feeds the list of installed apps, while themeApps is the
    // one main gave to the theme and receives the icons.
    FakeAppCatalog catalog;
    // Paired by index with names below, so both arrays must change together. The 13 entries are
    // one more than the 12 tiles expected at six columns.
    const char* work[] = {"com.microsoft.VSCode", "org.mozilla.firefox", "md.obsidian", "com.google.Chrome",
                          "com.figma.Desktop", "notion.id", "com.linear", "com.postmanlabs.mac", "com.miro.app",
                          "com.canva.CanvaDesktop", "com.brave.Browser", "net.shinyfrog.bear", "dev.warp.Warp-Stable"};
    const char* names[] = {"Code", "Firefox", "Obsidian", "Chrome", "Figma", "Notion", "Linear", "Postman", "Miro",
                           "Canva", "Brave", "Bear", "Warp"};
    for (size_t i = 0; i < std::size(work); ++i)
        catalog.installed.append({QString::fromLatin1(work[i]), QString::fromLatin1(names[i]), QString()});
    catalog.installed.append({QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack"), QString()});
    catalog.installed.append({QStringLiteral("org.mozilla.Thunderbird"), QStringLiteral("Thunderbird"), QString()});
    catalog.installed.append({QStringLiteral("org.gnome.Calculator"), QStringLiteral("Calculator"), QString()});
    catalog.installed.append({QStringLiteral("org.inkscape.Inkscape"), QStringLiteral("Inkscape"), QString()});
    catalog.installed.append({QStringLiteral("org.example.LongName"),
                              QStringLiteral("A program with a very long name indeed"), QString()});
    // Most apps have an icon; two show the generic one.
    for (const auto& a : catalog.installed)
        if (a.id != QLatin1String("com.linear") && a.id != QLatin1String("org.example.LongName"))
            themeApps.apps.insert(a.id, iconPath);
    InstalledApps installed(runtime, catalog);
    seeing.setOff({QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("md.obsidian")});
    seeing.setSkipSites({QStringLiteral("web.whatsapp.com")});

    const Look looks[] = {{"light", false, false}, {"dark", true, false}, {"dark-high-contrast", true, true}};
    for (const Look& look : looks) {
        applyLook(look, settings);
        for (const int columns : {5, 6}) {
            for (const bool open : {false, true}) {
                const QString where = QStringLiteral("picker-%1-%2-%3")
                                          .arg(columns)
                                          .arg(open ? QStringLiteral("open") : QStringLiteral("folded"), look.name);
                // A new picker for each picture, so a single toggle is enough to open it and the
                // folded case needs none.
                AppPicker picker(runtime, seeing, installed, columns);
                if (open)
                    picker.toggleShowAll();
                const int width = columns == 5 ? 560 : 680;
                QQuickView view(&engine, nullptr);
                view.setInitialProperties({{QStringLiteral("picker"), QVariant::fromValue<QObject*>(&picker)},
                                           {QStringLiteral("pickerWidth"), width}});
                view.setSource(QUrl::fromLocalFile(QStringLiteral(VESK_SCREENS_DIR "/PickerSample.qml")));
                if (!view.rootObject()) {
                    fail(where + QStringLiteral(": did not load: ")
                         + (view.errors().isEmpty() ? QString() : view.errors().first().toString()));
                    continue;
                }
                view.show();
                if (!QTest::qWaitForWindowExposed(&view)) {
                    fail(where + QStringLiteral(": never shown"));
                    continue;
                }
                QTest::qWait(500);
                const QImage image = view.grabWindow();
                image.save(out.filePath(where + QStringLiteral(".png")));
                expect(hasContent(image), where + QStringLiteral(": empty"));
                // The sample's root is expected to be 48 wider than the picker: 608 for five
                // columns, 728 for six.
                expect(qAbs(view.rootObject()->width() - (width + 48)) < 0.5, where + QStringLiteral(": width"));
                QQuickItem* grid = named(view.rootObject(), QStringLiteral("workGrid"));
                expect(grid && grid->property("columns").toInt() == columns, where + QStringLiteral(": columns"));
                // A Repeater is itself a child of the grid, next to the items it creates, so it is
                // left out of the count. Two full rows are expected, 10 or 12 tiles; a missing
                // grid leaves 0 and fails as well.
                int tiles = 0;
                if (grid)
                    for (QQuickItem* child : grid->childItems())
                        tiles += child->inherits("QQuickRepeater") ? 0 : 1;
                expect(tiles == columns * 2, where + QStringLiteral(": %1 work tiles").arg(tiles));
                QQuickItem* all = named(view.rootObject(), QStringLiteral("allApps"));
                // The block must exist even when folded, only hidden: a missing one fails in both
                // states.
                expect(all && all->isVisible() == open, where + QStringLiteral(": see-all block"));
                checkTexts(view.rootObject(), where, {QStringLiteral("tileName"), QStringLiteral("chipName")});
            }
        }
    }
}

} // namespace

// Exits with 0 when all checks hold, 1 when some failed, 2 without an output folder and 77 when no
// fonts could be registered.
int main(int argc, char** argv)
{
    // Set before any Qt Quick object exists, so that it is in place when the first text is
    // rendered.
    qputenv("QML_DISABLE_DISTANCEFIELD", "1");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: teach_screens <output folder>\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    // Done after the application object is made, because Qt's font database needs one. 77 is the
    // code test runners commonly take as skipped, so a build without the fonts does not count as a
    // failure.
    if (Design::registerFonts({QStringLiteral(VESK_FONT_DIR)}) == 0) {
        std::fprintf(stderr, "SKIP the program's fonts were not built\n");
        return 77;
    }
    QTemporaryDir temp;
    // A square of a second colour in the middle of a plain field. The file lies in the temporary
    // folder, which lasts until main returns, so its path stays valid for both passes.
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(QColor(0x3f, 0x5a, 0x8a));
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            icon.setPixelColor(x, y, QColor(0xf5, 0xc2, 0x7a));
    const QString iconPath = temp.filePath(QStringLiteral("app.png"));
    icon.save(iconPath);

    FakeDesktopSettings settings;
    settings.compositor = false;
    FakeAppCatalog apps;
    // The theme is given the settings and the catalog, and the engine gets the theme. Declared in
    // this order, they are destroyed in reverse, the engine first.
    Theme theme(settings, &apps);
    theme.applyFontSet(QStringLiteral("B"));
    QQmlEngine engine;
    theme.install(engine);

    renderTeach(engine, theme, settings, out);
    renderPicker(engine, settings, apps, iconPath, out);

    if (!g_failures.isEmpty()) {
        std::fprintf(stderr, "%lld failures\n", static_cast<long long>(g_failures.size()));
        return 1;
    }
    std::printf("teach screens written to %s\n", qPrintable(out.absolutePath()));
    return 0;
}
