#include "views/threads/NestedTabs.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace vesk;

TEST(NestedTabs, TabsInDesignUnits)
{
    const auto& tabs = NestedTabs::tabs();
    ASSERT_EQ(tabs.size(), 9);
    ASSERT_EQ(NestedTabs::ramp().size(), 9);
    const struct {
        int index;
        double halfWidth, height, lineWidth, tolerance;
    } cases[] = {
        {0, 34, 108.08, 7, 1e-9},
        {1, 49.05, 124.936, 8.68, 1e-9},
        {8, 243.94, 343.21, 39.13, 0.01},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(tabs[c.index].halfWidth, c.halfWidth, c.tolerance) << c.index;
        EXPECT_NEAR(tabs[c.index].height, c.height, c.tolerance) << c.index;
        EXPECT_NEAR(tabs[c.index].lineWidth, c.lineWidth, c.tolerance) << c.index;
    }
    EXPECT_EQ(NestedTabs::ramp().first(), QColor(0xf7, 0xd0, 0x8a));
    EXPECT_EQ(NestedTabs::ramp().last(), QColor(0x2c, 0x4a, 0x78));
}

TEST(NestedTabs, StrokesOnACanvas)
{
    const QSizeF size(900, 150);
    const auto strokes = NestedTabs::strokes(size, 0.86);
    ASSERT_EQ(strokes.size(), 9);
    const double s = NestedTabs::scale(150);
    // Tab 1 and tab 9 against their design figures.
    EXPECT_NEAR(strokes[0].halfWidth, 34 * s, 1e-9);
    EXPECT_NEAR(strokes[0].top, 150 - 108.08 * s, 1e-9);
    EXPECT_NEAR(strokes[0].radius, 17 * s, 1e-9);
    EXPECT_NEAR(strokes[0].lineWidth, 7 * s, 1e-9);
    // The outermost stroke's upper edge touches the top of the canvas.
    EXPECT_NEAR(strokes[8].top - strokes[8].lineWidth / 2, 0, 1e-9);
    for (const auto& stroke : strokes) {
        const QRectF box = stroke.path.boundingRect();
        EXPECT_NEAR(box.center().x(), 900 * 0.86, 1e-6); // symmetric about the centre line
        EXPECT_NEAR(box.bottom(), 152, 1e-9);             // the sides run past the bottom edge
        EXPECT_NEAR(box.top(), stroke.top, 1e-9);
        EXPECT_NEAR(box.width(), 2 * stroke.halfWidth, 1e-9);
    }
}

TEST(NestedTabs, OnlyTheHeightSetsTheSizes)
{
    const auto base = NestedTabs::strokes(QSizeF(400, 120), 0.5);
    const auto doubled = NestedTabs::strokes(QSizeF(400, 240), 0.5);
    const auto wider = NestedTabs::strokes(QSizeF(800, 120), 0.25);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(doubled[i].halfWidth, 2 * base[i].halfWidth, 1e-9) << i;
        EXPECT_NEAR(doubled[i].top, 2 * base[i].top, 1e-9) << i;
        EXPECT_NEAR(doubled[i].radius, 2 * base[i].radius, 1e-9) << i;
        EXPECT_NEAR(doubled[i].lineWidth, 2 * base[i].lineWidth, 1e-9) << i;
        EXPECT_NEAR(wider[i].halfWidth, base[i].halfWidth, 1e-9) << i;
        EXPECT_NEAR(wider[i].lineWidth, base[i].lineWidth, 1e-9) << i;
        EXPECT_NEAR(wider[i].top, base[i].top, 1e-9) << i;
        EXPECT_NEAR(wider[i].path.boundingRect().center().x(), 200, 1e-6) << i;
    }
}

// Drawn with the centre in the middle, the picture is its own mirror image.
TEST(NestedTabs, DrawnSymmetric)
{
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        NestedTabs::paint(p, image.size(), 0.5);
    }
    const QImage mirrored = image.mirrored(true, false);
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = mirrored.pixelColor(x, y);
            const int d = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
                ;
            worst = std::max(worst, d);
            if (d > 24)
                ++differing;
        }
    EXPECT_EQ(differing, 0) << "worst " << worst;
    // The outermost colour reaches the top row at the centre line.
    EXPECT_NE(image.pixelColor(200, 0), QColor(Qt::white));
}
