#pragma once

// The shared harness of the views' screens programs: they draw views under an X server
// in light, dark and dark high contrast, save each as <folder>/<area>/<name>-<theme>.png
// and check the images with ScreenChecks.h. Typical use:
//
//   int main(int argc, char** argv)
//   {
//       ScreenProgram program(argc, argv, "my_screens", QStringLiteral("cards"));
//       if (program.exitCode)
//           return *program.exitCode; // usage error, or 77: the fonts were not built
//       program.addIcons({QStringLiteral("org.example.mail")}); // icons the catalog knows
//       ... make the models ...
//       for (const Theme3& t : kThemes) {
//           program.setTheme(t);
//           const QString where = name + QLatin1Char('-') + QString::fromLatin1(t.name);
//           Rendered r = renderItem(program, pageSource(body, width), {{"m", model}},
//               program.theme().surface(), width, where);
//           if (!r)
//               continue; // the failure is recorded
//           checkRendered(r, width, where, minHeight, maxHeight);
//           checkTexts(r.root.get(), where);
//           checkNothingCut(r.root.get(), where);
//       }
//       return program.finish();
//   }
//
// A page made by pageSource() is a Rectangle `page` with `property var m` (the model)
// around an Item `body` inset by a margin, so the view in it sizes itself as in a
// window. Views that build their own root pass their own source or a URL.

#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeDesktopSettings.h"
#include "views/PanelWindow.h"
#include "design/FontSet.h"
#include "design/Theme.h"
#include "views/ViewTypes.h"
#include "support/FindItem.h"
#include "support/visual/ScreenChecks.h"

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
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace vesk::screens {

struct Theme3 {
    const char* name;
    bool dark;
    bool highContrast;
};

inline constexpr Theme3 kThemes[] = {{"light", false, false}, {"dark", true, false}, {"dark-high-contrast", true, true}};

// A stand-in app icon: a rounded square with a dot, in two colours.
inline QImage solidIcon(QColor back, QColor front)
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

// Visible texts that are cut although the screen says everything fits; `allowed` names
// the texts that may be cut after all.
inline void checkNothingCut(QQuickItem* root, const QString& where, const std::function<bool(QQuickItem*)>& allowed = {})
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        todo.append(item->childItems());
        if (!item->isVisible() || !item->inherits("QQuickText") || !item->property("truncated").toBool())
            continue;
        if (allowed && allowed(item))
            continue;
        fail(QStringLiteral("%1: text \"%2\" is cut").arg(where, item->property("text").toString()));
    }
}

using vesk::test::findItem;

// Visible with all its parents.
inline bool reallyVisible(QQuickItem* item)
{
    for (QQuickItem* i = item; i; i = i->parentItem())
        if (!i->isVisible())
            return false;
    return true;
}

// A visible text item that shows exactly this text.
inline bool showsText(QQuickItem* root, const QString& text)
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        todo.append(item->childItems());
        if (item->isVisible() && item->inherits("QQuickText") && item->property("text").toString() == text)
            return true;
    }
    return false;
}

// The application, output folder, fonts, app icons, desktop settings, theme and QML
// engine of one screens program, set up as every such program needs them.
class ScreenProgram {
public:
    // Sets everything up unless exitCode says to stop: 2 when the output folder is
    // missing, 77 (skipped) when the program's fonts were not built.
    ScreenProgram(int& argc, char** argv, const char* program, const QString& area)
        : m_env()
        , app(argc, argv)
    {
        if (argc < 2) {
            std::fprintf(stderr, "usage: %s <output folder>\n", program);
            exitCode = 2;
            return;
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        out = QDir(QString::fromLocal8Bit(argv[1]));
        out.mkpath(area);
        out.cd(area);
        if (Design::registerFonts({QStringLiteral(VESK_FONT_DIR)}) == 0) {
            std::fprintf(stderr, "SKIP the program's fonts were not built\n");
            exitCode = 77;
            return;
        }
        settings.compositor = false;
        m_theme = std::make_unique<vesk::Theme>(settings, &apps);
        m_theme->applyFontSet(QStringLiteral("B"));
        m_engine = std::make_unique<QQmlEngine>();
        m_theme->install(*m_engine);
        registerViewTypes();
        // The pointer rests far from the screens, so nothing shows hovered by accident.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    }
    ScreenProgram(const ScreenProgram&) = delete;
    ScreenProgram& operator=(const ScreenProgram&) = delete;

    // Gives these apps a stand-in icon each (the known ids have fixed colours).
    void addIcons(const QStringList& ids)
    {
        static const struct {
            const char* id;
            QColor back;
            QColor front;
        } known[] = {
            {"org.example.mail", QColor(0x2c, 0x4a, 0x78), QColor(0xf5, 0xc2, 0x7a)},
            {"org.example.browser", QColor(0xc0, 0x7c, 0x2c), QColor(0xff, 0xff, 0xff)},
            {"org.example.editor", QColor(0x3f, 0x8a, 0x5a), QColor(0xed, 0xf0, 0xf5)},
            {"org.example.sheet", QColor(0xa9, 0x7f, 0x8c), QColor(0x16, 0x26, 0x3f)},
            {"org.example.chat", QColor(0x6e, 0x6f, 0x95), QColor(0xf2, 0xa8, 0x78)},
        };
        for (const QString& id : ids) {
            QColor back(0x55, 0x60, 0x70);
            QColor front(0xff, 0xff, 0xff);
            for (const auto& k : known)
                if (id == QLatin1String(k.id)) {
                    back = k.back;
                    front = k.front;
                }
            const QString path = temp.filePath(id + QStringLiteral(".png"));
            solidIcon(back, front).save(path);
            apps.apps.insert(id, path);
        }
    }

    // Switches the desktop to this appearance; the theme follows at once.
    void setTheme(const Theme3& t)
    {
        settings.dark = t.dark;
        settings.highContrast = t.highContrast;
        settings.moreContrast = t.highContrast;
        settings.announceChange();
    }

    vesk::Theme& theme() { return *m_theme; }
    QQmlEngine& engine() { return *m_engine; }

    // Prints the outcome; the program's exit status.
    int finish() const
    {
        if (!g_failures.isEmpty()) {
            std::fprintf(stderr, "%lld visual checks failed; images in %s\n", qlonglong(g_failures.size()),
                qPrintable(out.path()));
            return 1;
        }
        std::printf("all visual checks passed; images in %s\n", qPrintable(out.path()));
        return 0;
    }

private:
    struct Environment {
        Environment()
        {
            // Glyphs drawn as outlines and times in one zone, so images compare across runs.
            qputenv("QML_DISABLE_DISTANCEFIELD", "1");
            qputenv("TZ", "Europe/Berlin");
        }
    } m_env;

public:
    std::optional<int> exitCode;
    QApplication app;
    QDir out;
    QTemporaryDir temp;
    FakeAppCatalog apps;
    FakeDesktopSettings settings;

private:
    std::unique_ptr<vesk::Theme> m_theme;
    std::unique_ptr<QQmlEngine> m_engine;
};

// The source of a page around a view's QML `body`: a Rectangle `page` of this width in
// the theme colour `colour`, with `property var m`, and the body inset by `margin`.
inline QByteArray pageSource(const QByteArray& body, int width, const QByteArray& colour = "surface", int margin = 12,
    const QByteArray& imports = "import QtQuick\nimport Vesk.Design\nimport Vesk.Views\n")
{
    return imports + "Rectangle { id: page; property var m; color: Design." + colour
        + "; width: " + QByteArray::number(width) + "; implicitHeight: body.implicitHeight + "
        + QByteArray::number(2 * margin) + "\nItem { id: body; x: " + QByteArray::number(margin)
        + "; y: " + QByteArray::number(margin) + "; width: page.width - " + QByteArray::number(2 * margin)
        + "; implicitHeight: childrenRect.height\n" + body + "\n} }";
}

// What to render: QML source (with the file name it pretends to come from, for its
// relative imports) or a URL.
struct ScreenSource {
    QByteArray qml;
    QUrl url;

    ScreenSource(const QByteArray& source, const QString& fileName = QStringLiteral("Screen.qml"))
        : qml(source)
        , url(QUrl::fromLocalFile(QDir::tempPath() + QLatin1Char('/') + fileName))
    {
    }
    ScreenSource(const char* source)
        : ScreenSource(QByteArray(source))
    {
    }
    ScreenSource(const QUrl& file)
        : url(file)
    {
    }
};

// A rendered screen: its window, the root item and the image taken. False when it did
// not load or never showed (the failure is recorded).
struct Rendered {
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQmlComponent> component;
    std::unique_ptr<QQuickItem> root;
    QImage image;

    explicit operator bool() const { return root && !image.isNull(); }
};

// Creates the source's root with these initial properties in a window of this colour
// and width, shows it, lets it settle and saves its image as <where>.png. Without a
// height the root takes its implicit height, taken again once images and layouts have
// settled; with one, the root and window have that size. `prepare` runs on the window
// before the root is made.
inline Rendered renderItem(ScreenProgram& program, const ScreenSource& source, const QVariantMap& properties,
    const QColor& background, int width, const QString& where, std::optional<int> height = std::nullopt,
    const std::function<void(QQuickWindow&)>& prepare = {})
{
    Rendered r;
    r.window = std::make_unique<QQuickWindow>();
    QQuickWindow& view = *r.window;
    view.setColor(background);
    if (prepare)
        prepare(view);
    r.component = std::make_unique<QQmlComponent>(&program.engine());
    if (source.qml.isEmpty())
        r.component->loadUrl(source.url);
    else
        r.component->setData(source.qml, source.url);
    r.root.reset(qobject_cast<QQuickItem*>(r.component->createWithInitialProperties(properties)));
    if (!r.root) {
        fail(where + QStringLiteral(": did not load: ") + r.component->errorString());
        return r;
    }
    QQuickItem* root = r.root.get();
    root->setParentItem(view.contentItem());
    root->setWidth(width);
    // Laid out as a card is before its window is sized: every layout settled, however
    // deep (two frames settle only a few levels).
    PanelWindow::layOutNow(*root);
    root->setHeight(height ? *height : root->implicitHeight());
    view.setGeometry(20, 20, width, height ? *height : int(std::ceil(root->height())));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        fail(where + QStringLiteral(": never shown"));
        return r;
    }
    if (!height) {
        grab(view);
        // Images and layouts have settled: the size the screen really takes.
        PanelWindow::layOutNow(*root);
        root->setHeight(root->implicitHeight());
        view.setGeometry(20, 20, width, int(std::ceil(root->height())));
    }
    r.image = grab(view);
    r.image.save(program.out.filePath(where + QStringLiteral(".png")));
    return r;
}

// Not empty, as wide as asked, and (when bounds are given) a height within them.
inline void checkRendered(const Rendered& r, int width, const QString& where, std::optional<int> minHeight = std::nullopt,
    std::optional<int> maxHeight = std::nullopt)
{
    expect(hasContent(r.image), where + QStringLiteral(" is empty"));
    expect(r.image.width() == int(width * r.window->devicePixelRatio()),
        QStringLiteral("%1: width %2, expected %3").arg(where).arg(r.image.width()).arg(width));
    if (!minHeight && !maxHeight)
        return;
    const double h = r.root->height();
    const int low = minHeight.value_or(0);
    const int high = maxHeight.value_or(1 << 20);
    expect(h >= low && h <= high, QStringLiteral("%1: height %2 outside %3..%4").arg(where).arg(h).arg(low).arg(high));
}

} // namespace vesk::screens
