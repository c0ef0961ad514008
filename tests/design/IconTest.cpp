/*
 * Checks the icon set from its names down to the pixels drawn. The icon cases walk icons::all() or
 * a table of raw names, and the drawing case reads each artwork file before asking
 * DesignImageProvider for the same icon by its raw value. The last case measures a blurred shadow
 * from the same provider.
 */
#include "design/DesignImageProvider.h"
#include "design/Icon.h"

#include <QFile>
#include <QSvgRenderer>

#include <gtest/gtest.h>

using namespace vesk;

TEST(Icons, TheSetIsCompleteAndInOrder)
{
    // List equality covers order as well as content, so an icon that is added, dropped or moved
    // needs the same change at the same position here.
    const QStringList expected{"accessibility", "account", "add", "arrowDown", "back", "check", "close", "coffee",
        "done", "down", "export", "fine", "folder", "github", "heavy", "history", "home", "info", "keyboard", "mac",
        "mail", "mic", "moon", "next", "note", "notes", "open", "pause", "pickup", "privacy", "reflect", "rename",
        "right", "server", "settings", "share", "skipped", "sorting", "sun", "sunrise", "sunset", "swap", "trash",
        "warning"};
    QStringList got;
    for (Icon icon : icons::all())
        got.append(icons::caseName(icon));
    EXPECT_EQ(got, expected);
}

TEST(Icons, EveryIconHasSingleColourArtwork)
{
    for (Icon icon : icons::all()) {
        const QString path = icons::resourcePath(icon);
        QFile file(path);
        // ASSERT leaves the whole test, so the first file that cannot be opened hides the results
        // of the icons after it.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray svg = file.readAll();
        QSvgRenderer renderer(svg);
        EXPECT_TRUE(renderer.isValid()) << path.toStdString();
        // Drawn in one colour: the role colour replaces it when the icon is tinted.
        EXPECT_FALSE(svg.contains("fill=\"#fff")) << path.toStdString();
        // The three channels differ, so a swap of red and blue would show in the pixel checks.
        const QImage image = DesignImageProvider::icon(icons::rawValue(icon), QColor(0x24, 0x40, 0x6b), 30);
        ASSERT_EQ(image.size(), QSize(30, 30));
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor px = image.pixelColor(x, y);
                // Partly transparent edge pixels lose colour precision in premultiplied storage,
                // so only nearly opaque ones are compared.
                if (px.alpha() > 200) {
                    ++inked;
                    // Premultiplied storage may be off by one step.
                    EXPECT_NEAR(px.red(), 0x24, 2) << path.toStdString();
                    EXPECT_NEAR(px.green(), 0x40, 2) << path.toStdString();
                    EXPECT_NEAR(px.blue(), 0x6b, 2) << path.toStdString();
                }
            }
        // Without this an empty picture would pass, because the colour checks above would never
        // run.
        EXPECT_GT(inked, 20) << path.toStdString();
    }
}

TEST(Icons, RawValuesAreAssetNames)
{
    struct Case {
        const char* raw;
        std::optional<Icon> expected;
    };
    // The match is exact: the prefix is required, case counts, and words are split by hyphens, so
    // "icon-arrow-down" is found while "icon-arrowDown" is not.
    const Case cases[] = {
        {"icon-check", Icon::check},
        {"icon-warning", Icon::warning},
        {"icon-arrow-down", Icon::arrowDown},
        {"icon-export", Icon::export_},
        {"check", std::nullopt},
        {"icon-arrowDown", std::nullopt},
        {"icon-", std::nullopt},
        {"Icon-check", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icons::fromRawValue(QString::fromUtf8(c.raw)), c.expected) << c.raw;
    EXPECT_EQ(icons::rawValue(Icon::arrowDown), "icon-arrow-down");
    EXPECT_EQ(icons::rawValue(Icon::sunrise), "icon-sunrise");
}

TEST(Icons, AnUnknownAssetDrawsNothing)
{
    EXPECT_TRUE(DesignImageProvider::icon(QStringLiteral("icon-nope"), Qt::black, 15).isNull());
    // A known icon at size 0 gives a null image too, just like an unknown name.
    EXPECT_TRUE(DesignImageProvider::icon(QStringLiteral("icon-check"), Qt::black, 0).isNull());
}

TEST(Shadows, ShadowImageIsABlurredPlateInTheShadowColour)
{
    // int(0.08 * 255) truncates 20.4 to 20, so the full shadow has an alpha of only 20 out of 255.
    const QColor tint(0x16, 0x26, 0x3f, int(0.08 * 255));
    const QImage img = DesignImageProvider::shadow(12, 22, tint);
    const int m = DesignImageProvider::shadowMargin(22);
    ASSERT_EQ(img.width(), 2 * DesignImageProvider::shadowEdge(12, 22) + 2);
    EXPECT_GE(DesignImageProvider::shadowEdge(12, 22), m + 12);
    // Solid (at the colour's own opacity) in the middle, fading to nothing at the border.
    const QColor centre = img.pixelColor(img.width() / 2, img.height() / 2);
    EXPECT_NEAR(centre.alphaF(), tint.alphaF(), 0.02);
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
    EXPECT_LT(img.pixelColor(m / 2, img.height() / 2).alpha(), centre.alpha());
    // A tight shadow hardly spreads.
    EXPECT_LT(DesignImageProvider::shadowMargin(1.5), 5);
}
