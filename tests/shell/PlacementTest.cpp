#include "shell/PanelPlacement.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::placement;
using Kind = CardAnchor::Kind;

namespace {
// A screen whose top 30 are taken by a panel.
const QRectF kVisible(0, 30, 1440, 870);
} // namespace

TEST(CardPlacement, AnchorsPlaceTheTopEdgeAndKeepEightFromTheSides)
{
    struct Case {
        const char* name;
        CardAnchor anchor;
        QSizeF fitting;
        QRectF expected;
    };
    const Case cases[] = {
        {"below, centred under the rectangle", {Kind::below, QRectF(700, 4, 24, 22)}, QSizeF(560, 400),
            QRectF(432, 32, 560, 400)},
        {"below, near the right edge", {Kind::below, QRectF(1400, 4, 24, 22)}, QSizeF(560, 400),
            QRectF(1440 - 560 - 8, 32, 560, 400)},
        {"below, near the left edge", {Kind::below, QRectF(10, 4, 24, 22)}, QSizeF(560, 400), QRectF(8, 32, 560, 400)},
        {"above a rectangle in the lower half (a tray at the bottom)", {Kind::below, QRectF(700, 876, 24, 24)},
            QSizeF(560, 400), QRectF(432, 876 - 6 - 400, 560, 400)},
        {"top centre", {Kind::topCenter, {}}, QSizeF(480, 200), QRectF(480, 40, 480, 200)},
        {"top right", {Kind::topRight, {}}, QSizeF(520, 200), QRectF(1440 - 520 - 14, 40, 520, 200)},
        {"taller than the screen", {Kind::topCenter, {}}, QSizeF(480, 2000), QRectF(480, 40, 480, 850)},
        {"wider than the screen: 8 from the right, past the left", {Kind::topCenter, {}}, QSizeF(1500, 100),
            QRectF(1440 - 1500 - 8, 40, 1500, 100)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cardFrame(kVisible, c.anchor, c.fitting, QSizeF(), 560), c.expected) << c.name;
}

TEST(CardPlacement, SizeFallsBackToTheWindowThenToTheRequestedWidth)
{
    const CardAnchor top{Kind::topCenter, {}};
    EXPECT_EQ(cardFrame(kVisible, top, QSizeF(9, 50), QSizeF(400, 120), 560).size(), QSizeF(400, 120));
    EXPECT_EQ(cardFrame(kVisible, top, QSizeF(0, 0), QSizeF(0, 0), 560).size(), QSizeF(560, 300));
    EXPECT_EQ(cardFrame(kVisible, top, QSizeF(10, 50), QSizeF(400, 120), 560).size(), QSizeF(10, 50));
}

TEST(CardPlacement, ScreenUnderThePointerElseTheMainScreen)
{
    const QList<ScreenArea> screens{{QRectF(0, 0, 1440, 900), QRectF(0, 30, 1440, 870)},
        {QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1040)}};
    EXPECT_EQ(screenFor(screens, 0, QPointF(2000, 500))->frame, screens[1].frame);
    EXPECT_EQ(screenFor(screens, 0, QPointF(10, 10))->frame, screens[0].frame);
    EXPECT_EQ(screenFor(screens, 1, QPointF(-50, -50))->frame, screens[1].frame);
    EXPECT_FALSE(screenFor(screens, std::nullopt, QPointF(-50, -50)));
    EXPECT_FALSE(screenFor({}, 0, QPointF(10, 10)));
}

TEST(ToastPlacement, UnderTheAnchorOrAtTheTopRight)
{
    struct Case {
        const char* name;
        std::optional<QRectF> anchor;
        QRectF expected;
    };
    const QSizeF size(300, 60);
    const Case cases[] = {
        {"no anchor", std::nullopt, QRectF(1440 - 14 - 300, 36, 300, 60)},
        {"under the anchor", QRectF(700, 4, 24, 22), QRectF(712 - 150, 32, 300, 60)},
        {"anchor near the right end", QRectF(1420, 4, 20, 22), QRectF(1440 - 8 - 300, 32, 300, 60)},
        {"anchor near the left end", QRectF(0, 4, 20, 22), QRectF(8, 32, 300, 60)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toastFrame(kVisible, c.anchor, size), c.expected) << c.name;
}
