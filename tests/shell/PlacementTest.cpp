/*
 * Checks the geometry behind cards and toasts with plain rectangles, no window or screen needed.
 * The path it follows is that of a placement: screenFor picks a screen, freeArea takes the panels
 * off it, and cardFrame or toastFrame fits a frame into what is left, beside an icon if there is
 * one. Most tests are tables whose rows give inputs and the expected rectangle, often written as a
 * sum so that the gaps stay readable. The trays declared midway serve both the card and the toast
 * tests, so changing one moves expectations in both.
 */
#include "shell/PanelPlacement.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::placement;
using Kind = CardAnchor::Kind;

namespace {
// A screen whose top 30 are taken by a panel.
const QRectF kVisible(0, 30, 1440, 870);
} // namespace

// The gap to the anchor is 6 and the least gap to a side is 8. An icon at x 700, 24 wide, has its
// centre at 712, so a card 560 wide starts at 712 - 280 = 432, and its top is 4 + 22 + 6 = 32.
TEST(CardPlacement, AnchorsPlaceTheTopEdgeAndKeepEightFromTheSides)
{
    struct Case {
        const char* name;
        // Kind::below means beside the given rectangle, not strictly under it: one in the lower
        // half gets its card above. The topCenter and topRight rows pass an empty rectangle, as
        // their result comes from the visible area alone.
        CardAnchor anchor;
        QSizeF fitting;
        QRectF expected;
    };
    // The limits apply in an order that shows in the last row: a card of 1500 cannot keep 8 on
    // both sides of 1440, and the right side wins, which gives x = -68. A height too large is cut
    // instead: 870 less 10 at the top and 10 at the bottom leaves 850.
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
    // EXPECT_EQ carries on after a mismatch, so one run reports every bad row, and the streamed
    // name tells which it was.
    for (const auto& c : cases)
        EXPECT_EQ(cardFrame(kVisible, c.anchor, c.fitting, QSizeF(), 560), c.expected) << c.name;
}

TEST(CardPlacement, SizeFallsBackToTheWindowThenToTheRequestedWidth)
{
    const CardAnchor top{Kind::topCenter, {}};
    // A fitting width of 9 is too small to be believed, so the window's size of 400 by 120 is used
    // whole; the fitting height of 50 is not mixed in.
    EXPECT_EQ(cardFrame(kVisible, top, QSizeF(9, 50), QSizeF(400, 120), 560).size(), QSizeF(400, 120));
    // With neither size usable, the requested width of 560 is paired with a default height of 300.
    EXPECT_EQ(cardFrame(kVisible, top, QSizeF(0, 0), QSizeF(0, 0), 560).size(), QSizeF(560, 300));
    // 10 is the smallest fitting width accepted. Together with the 9 above, this pins the
    // threshold from both sides.
    EXPECT_EQ(cardFrame(kVisible, top, QSizeF(10, 50), QSizeF(400, 120), 560).size(), QSizeF(10, 50));
}

TEST(CardPlacement, ScreenUnderThePointerElseTheMainScreen)
{
    // The two screens lie side by side, the second starting at x = 1440. The first rectangle of a
    // pair is the full frame, the second the part free of panels.
    const QList<ScreenArea> screens{{QRectF(0, 0, 1440, 900), QRectF(0, 30, 1440, 870)},
        {QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1040)}};
    EXPECT_EQ(screenFor(screens, 0, QPointF(2000, 500))->frame, screens[1].frame);
    EXPECT_EQ(screenFor(screens, 0, QPointF(10, 10))->frame, screens[0].frame);
    // The point is on neither screen, so the index of the main screen decides. It is 1 here
    // because falling back to the first in the list would otherwise pass unnoticed.
    EXPECT_EQ(screenFor(screens, 1, QPointF(-50, -50))->frame, screens[1].frame);
    EXPECT_FALSE(screenFor(screens, std::nullopt, QPointF(-50, -50)));
    // An index of 0 is given but the list is empty, so the result must be empty too: the index has
    // to be checked against the list before use.
    EXPECT_FALSE(screenFor({}, 0, QPointF(10, 10)));
}

// Without an anchor a toast sits 14 from the right and 6 below the top of the visible area, so 30
// + 6 = 36, where a card would leave 10. With one it follows the card's rules: centred, 6 below,
// at least 8 from the sides.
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

namespace {

// A screen of 1440×900 with its panel (and the tray's icon in it) at each edge, a second
// screen beside it, and a panel that reserves no room.
struct Tray {
    const char* where;
    // The placement functions receive only this area and the icon, never the panel's edge, so the
    // side has to be worked out from how the two lie to each other.
    QRectF visible;
    QRectF icon;
};
const Tray kTop{"tray at the top", QRectF(0, 30, 1440, 870), QRectF(1300, 4, 24, 22)};
const Tray kBottom{"tray at the bottom", QRectF(0, 0, 1440, 870), QRectF(1300, 874, 24, 24)};
const Tray kLeft{"tray at the left", QRectF(40, 0, 1400, 900), QRectF(8, 400, 24, 24)};
const Tray kRight{"tray at the right", QRectF(0, 0, 1400, 900), QRectF(1408, 400, 24, 24)};
const Tray kSecond{"tray at the bottom of a second screen", QRectF(1440, 0, 1920, 1040), QRectF(3000, 1048, 24, 24)};
// Unlike the trays above, the icon here lies inside the visible area, so the side cannot be read
// from the icon being outside it.
const Tray kUnreserved{"tray on a bottom panel that reserves no room", QRectF(0, 0, 1440, 900),
    QRectF(700, 872, 24, 24)};
// The icon's centre is at (20, 872), only 28 from the bottom, yet left of the area, which starts
// at 40. The left side must win, with the card pushed up to fit.
const Tray kLeftLow{"tray low on a left panel", QRectF(40, 0, 1400, 900), QRectF(8, 860, 24, 24)};

// Touching an edge counts as inside, which the second screen's card needs: it ends exactly at
// 1040. QRectF's right() and bottom() are the position plus the size, with no one-pixel offset as
// in QRect.
bool inside(const QRectF& frame, const QRectF& visible)
{
    return frame.left() >= visible.left() && frame.right() <= visible.right() && frame.top() >= visible.top()
        && frame.bottom() <= visible.bottom();
}

} // namespace

TEST(CardPlacement, BesideTheTrayOnWhicheverEdgeItSitsAndOnTheScreen)
{
    struct Case {
        Tray tray;
        QSizeF fitting;
        QRectF expected;
    };
    const QSizeF card(560, 400);
    const QSizeF tall(560, 2000);
    // At a side panel the card is centred on the icon's height: 412 - 200 = 212. Its x is 48,
    // since 6 past the icon would be 38, short of the 8 kept from the area's left at 40.
    // Vertically it is only held within the area, without a margin: the low icon would give 672 to
    // 1072, so the card moves up to 500.
    const Case cases[] = {
        {kTop, card, QRectF(872, 32, 560, 400)},
        {kBottom, card, QRectF(872, 874 - 6 - 400, 560, 400)},
        {kLeft, card, QRectF(48, 212, 560, 400)},
        {kRight, card, QRectF(1400 - 8 - 560, 212, 560, 400)},
        {kSecond, card, QRectF(3012 - 280, 1040 - 400, 560, 400)},
        {kUnreserved, card, QRectF(432, 872 - 6 - 400, 560, 400)},
        {kLeftLow, card, QRectF(48, 500, 560, 400)},
        // As high as the work area allows less its margins.
        {kTop, tall, QRectF(872, 32, 560, 850)},
        {kBottom, tall, QRectF(872, 874 - 6 - 850, 560, 850)},
        {kLeft, tall, QRectF(48, 0, 560, 880)},
        // 6 above the icon would reach into the panel: the card ends where the work area does.
        {kSecond, tall, QRectF(3012 - 280, 1040 - 1020, 560, 1020)},
    };
    for (const auto& c : cases) {
        const QRectF frame = cardFrame(c.tray.visible, {Kind::below, c.tray.icon}, c.fitting, QSizeF(), 560);
        EXPECT_EQ(frame, c.expected) << c.tray.where << ", " << c.fitting.height() << " high";
        EXPECT_TRUE(inside(frame, c.tray.visible)) << c.tray.where;
        // Being on the screen is not enough, as a frame pushed back inside could land on the icon
        // and cover it. Rectangles that merely touch do not intersect.
        EXPECT_FALSE(frame.intersects(c.tray.icon)) << c.tray.where;
    }
    // Without a tray the cards sit at the top of the work area, wherever the panel is.
    for (const Tray& t : {kTop, kBottom, kLeft, kRight, kSecond}) {
        // The tall card makes the height limit show as well: 10 is left free above and 10 below,
        // whatever the area's height.
        for (const auto kind : {Kind::topCenter, Kind::topRight}) {
            const QRectF frame = cardFrame(t.visible, {kind, {}}, tall, QSizeF(), 560);
            EXPECT_EQ(frame.top(), t.visible.top() + 10) << t.where;
            EXPECT_EQ(frame.height(), t.visible.height() - 20) << t.where;
            EXPECT_TRUE(inside(frame, t.visible)) << t.where;
        }
    }
}

TEST(ToastPlacement, TakesTheSameSideOfTheTrayAsACardAndStaysOnTheScreen)
{
    struct Case {
        Tray tray;
        bool anchored;
        QRectF expected;
    };
    const QSizeF size(300, 60);
    // Same sides as for cards, with a smaller size. For the low icon on the left, 872 - 30 = 842
    // would end at 902, so the toast moves up to 840.
    const Case cases[] = {
        {kTop, true, QRectF(1440 - 8 - 300, 32, 300, 60)},
        {kBottom, true, QRectF(1440 - 8 - 300, 874 - 6 - 60, 300, 60)},
        {kLeft, true, QRectF(48, 412 - 30, 300, 60)},
        {kRight, true, QRectF(1400 - 8 - 300, 412 - 30, 300, 60)},
        {kSecond, true, QRectF(3012 - 150, 1040 - 60, 300, 60)},
        {kUnreserved, true, QRectF(712 - 150, 872 - 6 - 60, 300, 60)},
        {kLeftLow, true, QRectF(48, 900 - 60, 300, 60)},
        // No tray: the top right of the work area, wherever the panel is.
        {kBottom, false, QRectF(1440 - 14 - 300, 6, 300, 60)},
        {kLeft, false, QRectF(1440 - 14 - 300, 6, 300, 60)},
        {kSecond, false, QRectF(1440 + 1920 - 14 - 300, 6, 300, 60)},
    };
    for (const auto& c : cases) {
        const auto anchor = c.anchored ? std::optional<QRectF>(c.tray.icon) : std::nullopt;
        const QRectF frame = toastFrame(c.tray.visible, anchor, size);
        EXPECT_EQ(frame, c.expected) << c.tray.where << (c.anchored ? "" : ", no anchor");
        EXPECT_TRUE(inside(frame, c.tray.visible)) << c.tray.where;
        EXPECT_FALSE(frame.intersects(c.tray.icon)) << c.tray.where;
    }
    // A toast higher than the work area keeps its top on the screen.
    EXPECT_EQ(toastFrame(kBottom.visible, kBottom.icon, QSizeF(300, 1000)).top(), 0);
}

namespace {

// A top panel 26 high along the whole width of a 1920×1080 desktop, as its strut says.
Strut topPanel(double firstX = 0, double lastX = 1919, double height = 26)
{
    Strut s;
    s.top = height;
    s.topStartX = firstX;
    s.topEndX = lastX;
    return s;
}

} // namespace

TEST(FreeArea, WhereTheToolkitGivesTheWholeScreenThePanelsSay)
{
    const QSizeF desktop(1920, 1080);
    const QRectF left(0, 0, 960, 1080);
    const QRectF right(960, 0, 960, 1080);
    Strut bottomRight; // a bottom panel on the right monitor only
    bottomRight.bottom = 30;
    bottomRight.bottomStartX = 960;
    bottomRight.bottomEndX = 1919;
    // It covers half the height, but the free area must stay one rectangle, so the whole left
    // column is given up: x 48, width 912, full height.
    Strut leftDock; // a dock along the left edge, upper half only
    leftDock.left = 48;
    leftDock.leftStartY = 0;
    leftDock.leftEndY = 539;
    Strut rightDock; // a dock along the right edge, lower half only
    rightDock.right = 64;
    rightDock.rightStartY = 540;
    rightDock.rightEndY = 1079;
    struct Case {
        const char* name;
        QRectF frame;
        QRectF available;
        // Empty when nothing about the panels could be read, in which case the toolkit's area
        // stands. That differs from a value without struts, where the work area, if given, is cut
        // to the monitor.
        std::optional<DesktopPanels> panels;
        // Device pixels per toolkit unit. Struts and desktop are in device pixels, the frames in
        // toolkit units: at 2, a strut of 52 takes 26 off a screen 540 high, leaving 514.
        double scale;
        QRectF expected;
    };
    // In the first row the available area already differs from the frame, so it is returned
    // untouched: the top stays at 30 although the strut says 26.
    const Case cases[] = {
        {"the toolkit knows the area", left, QRectF(0, 30, 960, 1050), DesktopPanels{desktop, {topPanel()}, {}}, 1,
            QRectF(0, 30, 960, 1050)},
        {"a top strut across both monitors, left", left, left, DesktopPanels{desktop, {topPanel()}, {}}, 1,
            QRectF(0, 26, 960, 1054)},
        {"a top strut across both monitors, right", right, right, DesktopPanels{desktop, {topPanel()}, {}}, 1,
            QRectF(960, 26, 960, 1054)},
        {"a top strut over the left monitor only leaves the right whole", right, right,
            DesktopPanels{desktop, {topPanel(0, 959)}, {}}, 1, right},
        {"a bottom strut on the right monitor", right, right, DesktopPanels{desktop, {bottomRight}, {}}, 1,
            QRectF(960, 0, 960, 1050)},
        {"a bottom strut on the right monitor leaves the left whole", left, left,
            DesktopPanels{desktop, {bottomRight}, {}}, 1, left},
        {"two panels at once", right, right, DesktopPanels{desktop, {topPanel(), bottomRight}, {}}, 1,
            QRectF(960, 26, 960, 1024)},
        {"a dock at the left edge", left, left, DesktopPanels{desktop, {leftDock}, {}}, 1, QRectF(48, 0, 912, 1080)},
        {"a dock at the right edge over part of the right monitor", right, right,
            DesktopPanels{desktop, {rightDock}, {}}, 1, QRectF(960, 0, 896, 1080)},
        {"a dock at the right edge leaves the left monitor whole", left, left, DesktopPanels{desktop, {rightDock}, {}}, 1,
            left},
        {"no struts: the work area where it lies on the screen", right, right,
            DesktopPanels{desktop, {}, QRectF(0, 26, 1920, 1054)}, 1, QRectF(960, 26, 960, 1054)},
        {"no panels at all", left, left, DesktopPanels{desktop, {}, {}}, 1, left},
        {"nothing read", left, left, std::nullopt, 1, left},
        {"device pixels twice the toolkit's", QRectF(0, 0, 960, 540), QRectF(0, 0, 960, 540),
            DesktopPanels{desktop, {topPanel(0, 1919, 52)}, {}}, 2, QRectF(0, 26, 960, 514)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(freeArea(c.frame, c.available, c.panels, c.scale), c.expected) << c.name;
}

TEST(CardPlacement, AnIconInACornerOfAWholeScreenPutsTheCardUnderOrAboveIt)
{
    // The toolkit knows no work area: the visible area is the whole monitor, and the
    // icon lies inside it, its centre 12 from a side and 13 from the top or the bottom.
    const QRectF whole(0, 0, 960, 1080);
    const QSizeF card(560, 400);
    struct Case {
        const char* where;
        QRectF icon;
        Edge edge;
        QRectF expected;
    };
    // By distance alone the corner icons would belong to a side, 12 against 13. Top or bottom must
    // win there, while an icon halfway down, 16 from the right, still counts as on the right edge.
    const Case cases[] = {
        {"top right", QRectF(936, 1, 24, 24), Edge::top, QRectF(960 - 8 - 560, 1 + 24 + 6, 560, 400)},
        {"top left", QRectF(0, 1, 24, 24), Edge::top, QRectF(8, 1 + 24 + 6, 560, 400)},
        {"bottom right", QRectF(936, 1055, 24, 24), Edge::bottom, QRectF(960 - 8 - 560, 1055 - 6 - 400, 560, 400)},
        {"bottom left", QRectF(0, 1055, 24, 24), Edge::bottom, QRectF(8, 1055 - 6 - 400, 560, 400)},
        // Halfway down a side the icon is on a side panel.
        {"middle of the right side", QRectF(932, 520, 24, 24), Edge::right,
            QRectF(932 - 6 - 560, 532 - 200, 560, 400)},
    };
    for (const auto& c : cases) {
        const QRectF frame = cardFrame(whole, {Kind::below, c.icon}, card, QSizeF(), 560);
        EXPECT_EQ(trayEdge(whole, c.icon), c.edge) << c.where;
        EXPECT_EQ(frame, c.expected) << c.where;
        EXPECT_FALSE(frame.intersects(c.icon)) << c.where;
        // A toast takes the same side.
        const QRectF toast = toastFrame(whole, c.icon, QSizeF(300, 60));
        EXPECT_FALSE(toast.intersects(c.icon)) << c.where;
        // Not intersecting would also be true of a toast placed to the left or right of the icon,
        // so its being below, or above for the bottom edge, is checked separately.
        if (c.edge == Edge::top) {
            EXPECT_GE(toast.top(), c.icon.bottom()) << c.where;
        }
        if (c.edge == Edge::bottom) {
            EXPECT_LE(toast.bottom(), c.icon.top()) << c.where;
        }
    }
}
