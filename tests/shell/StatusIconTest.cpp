#include "shell/StatusIcon.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

int maxAlpha(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, qAlpha(image.pixel(x, y)));
    return most;
}

int inkedPixels(const QImage& image, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 20)
                ++count;
    return count;
}

// Pixels of the ink itself: fully covered, the halo never is.
int solidPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ++count;
    return count;
}

// A rectangle in the icon's points, y measured upward from the bottom, in pixels.
QRect upRect(qreal x, qreal y, qreal w, qreal h, qreal dpr)
{
    return QRectF(x * dpr, (StatusIcon::kHeight - y - h) * dpr, w * dpr, h * dpr).toAlignedRect();
}

} // namespace

TEST(StatusIconDraw, SizeFollowsTheMoonAndThePixelRatio)
{
    struct Case {
        bool moon;
        qreal dpr;
        QSize pixels;
    };
    const Case cases[] = {{false, 1, {20, 16}}, {true, 1, {33, 16}}, {false, 2, {40, 32}}, {true, 2, {66, 32}},
                          {true, 1.5, {50, 24}}};
    for (const auto& c : cases) {
        const QImage image = StatusIcon::draw(false, false, false, c.moon, c.dpr, Qt::black);
        EXPECT_EQ(image.size(), c.pixels) << c.moon << " " << c.dpr;
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), c.dpr);
    }
}

TEST(StatusIconDraw, DimmedDrawsEverythingAtAThirdOfTheInk)
{
    const QImage full = StatusIcon::draw(false, false, true, true, 2, Qt::white);
    const QImage dim = StatusIcon::draw(true, false, true, true, 2, Qt::white);
    EXPECT_EQ(maxAlpha(full), 255);
    EXPECT_NEAR(maxAlpha(dim), 0.35 * 255, 2);
    // Dot and moon dim with the tab: nothing anywhere is stronger.
    const QRect moon = upRect(22.5, 3, 10, 10, 2);
    EXPECT_GT(inkedPixels(dim, moon), 0);
}

TEST(StatusIconDraw, DotIsCutFreeFromTheOutline)
{
    const qreal dpr = 4;
    const QImage plain = StatusIcon::draw(false, false, false, false, dpr, Qt::black);
    const QImage dotted = StatusIcon::draw(false, false, true, false, dpr, Qt::black);
    // The ring between the dot and the cut is empty where the outline ran before.
    // (On the tab's right shoulder, inside the cut and outside the dot.)
    const QRect ringProbe = upRect(14.2, 13.2, 0.3, 0.3, dpr);
    EXPECT_GT(inkedPixels(plain, ringProbe), 0);
    EXPECT_EQ(inkedPixels(dotted, ringProbe), 0);
    // The dot itself is filled at its centre.
    const QPoint centre = upRect(16.9, 12.9, 0.5, 0.5, dpr).center();
    EXPECT_EQ(qAlpha(dotted.pixel(centre)), 255);
    EXPECT_EQ(qAlpha(plain.pixel(centre)), 0);
}

TEST(StatusIconDraw, MoonOnlyWhenAskedAndBoldLineIsHeavier)
{
    const QImage withMoon = StatusIcon::draw(false, false, false, true, 2, Qt::black);
    const QRect moonArea = upRect(22, 2.5, 11, 11, 2).intersected(withMoon.rect());
    EXPECT_GT(inkedPixels(withMoon, moonArea), 20);
    // The tab stays in the left 20 points.
    const QImage noMoon = StatusIcon::draw(false, false, false, false, 2, Qt::black);
    EXPECT_EQ(inkedPixels(withMoon, QRect(0, 0, 40, 32)), inkedPixels(noMoon));

    // The ink itself, without its halo, is heavier.
    const QImage bold = StatusIcon::draw(false, true, false, false, 2, Qt::black);
    EXPECT_GT(solidPixels(bold), solidPixels(noMoon) * 5 / 4);
}

TEST(StatusIconDraw, DrawnInTheGivenColour)
{
    const QImage image = StatusIcon::draw(false, false, false, false, 1, QColor(200, 100, 50));
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y)
        for (int x = 0; x < image.width() && !found; ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                EXPECT_EQ(QColor(image.pixel(x, y)), QColor(200, 100, 50));
                found = true;
            }
    EXPECT_TRUE(found);
}

TEST(StatusIconWords, ValueJoinsWhatApplies)
{
    struct Case {
        bool noAccess, on, question, moon;
        const char* value;
    };
    const Case cases[] = {
        {false, true, false, false, "Vesk is on"},
        {false, false, false, false, "Paused"},
        {true, false, false, false, "Vesk can't see window names"},
        {true, true, false, false, "Vesk can't see window names"},
        {false, false, true, true, "Paused. Which thread is this?. Your day can rest whenever you are ready."},
        {false, true, false, true, "Vesk is on. Your day can rest whenever you are ready."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusIcon::value(c.noAccess, c.on, c.question, c.moon), QString::fromUtf8(c.value)) << c.value;
    EXPECT_EQ(StatusIcon::label(true), QStringLiteral("Vesk test copy"));
    EXPECT_EQ(StatusIcon::label(false), QStringLiteral("Vesk"));
}

TEST(StatusIconClick, MoonIsPastTwentyOnePointsOfTheCentredImage)
{
    // A 66 x 32 area holds the image at scale 2 with no margin; a 44 x 44 one at 4/3,
    // centred.
    struct Case {
        QRect area;
        QPoint cursor;
        bool moon;
    };
    const Case cases[] = {
        {{100, 0, 66, 32}, {100 + 42, 10}, false},
        {{100, 0, 66, 32}, {100 + 43, 10}, true},
        {{100, 0, 66, 32}, {100 + 5, 10}, false},
        {{0, 0, 44, 44}, {28, 20}, false},
        {{0, 0, 44, 44}, {29, 20}, true},
        {{}, {29, 20}, false},              // the tray gave no place
        {{0, 0, 44, 44}, {200, 20}, false}, // not on the item at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusIcon::clickOnMoon(c.area, c.cursor), c.moon) << c.cursor.x();
}

TEST(StatusIconDraw, ReadsOnPanelsOfEitherBrightness)
{
    // The application's text colour says nothing about the panel: a light theme may
    // sit under a dark top bar and a dark theme over a light one.
    const QColor inks[] = {Qt::white, QColor(0x20, 0x20, 0x20), QColor(0xe0, 0xe0, 0xe0), Qt::black};
    const QColor panels[] = {Qt::white, QColor(0xf2, 0xf2, 0xf2), QColor(0x30, 0x30, 0x30), Qt::black};
    for (const QColor& ink : inks) {
        const QImage icon = StatusIcon::draw(false, false, false, false, 2, ink);
        for (const QColor& panel : panels) {
            QImage shown(icon.size(), QImage::Format_ARGB32_Premultiplied);
            shown.setDevicePixelRatio(icon.devicePixelRatio());
            shown.fill(panel);
            {
                QPainter painter(&shown);
                painter.drawImage(QPoint(0, 0), icon);
            }
            // Pixels that stand out clearly from the panel trace the tab (about 360 where
            // the ink itself contrasts, none at all without a halo).
            int standing = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (std::abs(qGray(shown.pixel(x, y)) - qGray(panel.rgb())) > 90)
                        ++standing;
            EXPECT_GT(standing, 200) << ink.name().toStdString() << " on " << panel.name().toStdString();
        }
    }
    EXPECT_EQ(StatusIcon::haloFor(Qt::white).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(StatusIcon::haloFor(Qt::black).rgb(), QColor(Qt::white).rgb());
}
