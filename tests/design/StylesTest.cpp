/*
 * Pins down the look of buttons, switches, the thread mark and key glyphs without opening a
 * window. The button and switch cases fill a small style value and compare the colour roles and
 * sizes it works out. The thread cases first check the path against the design points, then let
 * ThreadMarkItem paint into an image to see where the ink lands. The key glyph case asks for a
 * path and expects none for text.
 */
#include "design/KeyGlyphItem.h"
#include "design/ThreadMarkItem.h"
#include "design/ThreadShape.h"
#include "design/TolmButtonStyle.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace vesk;
using Design::Token;
using Kind = TolmButtonStyle::Kind;

TEST(ButtonStyle, ColoursByKindStateAndHover)
{
    struct Case {
        Kind kind;
        bool selected;
        bool hover;
        Token fg;
        std::optional<Token> fill;
        std::optional<Token> border;
        bool veil;
    };
    // Selection gives each kind an accent border. Hover leaves the primary fill alone and lays a
    // veil over it, while plain and quiet take hoverFill instead; a selected plain button keeps
    // accentSoft even under the pointer.
    const Case cases[] = {
        {Kind::primary, false, false, Token::onAccent, Token::accent, std::nullopt, false},
        {Kind::primary, false, true, Token::onAccent, Token::accent, std::nullopt, true},
        {Kind::primary, true, false, Token::onAccent, Token::accent, Token::accent, false},
        {Kind::plain, false, false, Token::textPrimary, std::nullopt, Token::line, false},
        {Kind::plain, false, true, Token::textPrimary, Token::hoverFill, Token::line, false},
        {Kind::plain, true, false, Token::accent, Token::accentSoft, Token::accent, false},
        {Kind::plain, true, true, Token::accent, Token::accentSoft, Token::accent, false},
        {Kind::quiet, false, false, Token::accent, std::nullopt, std::nullopt, false},
        {Kind::quiet, false, true, Token::accent, Token::hoverFill, std::nullopt, false},
        {Kind::quiet, true, false, Token::accent, std::nullopt, Token::accent, false},
    };
    for (const auto& c : cases) {
        TolmButtonStyle style;
        style.kind = c.kind;
        style.selected = c.selected;
        const auto look = style.look(c.hover);
        // The checks below sit on the same lines for every row, so the trace is what tells which
        // row failed.
        SCOPED_TRACE(testing::Message() << int(c.kind) << c.selected << c.hover);
        EXPECT_EQ(look.foreground, c.fg);
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.border, c.border);
        EXPECT_EQ(look.veil, c.veil);
    }
}

TEST(ButtonStyle, MarginsBySizeAndBadge)
{
    struct Case {
        bool small;
        bool icon;
        bool keycap;
        QMarginsF margins; // left (leading), top, right (trailing), bottom
        double badgePadding;
    };
    // A keycap on a small button only narrows the trailing margin, from 9 to 6. An icon narrows
    // the trailing margin from 14 to 6 and the top and bottom from 8 to 6. The last two rows share
    // their margins, but the keycap still brings a badge padding of 4.
    const Case cases[] = {
        {false, false, false, QMarginsF(14, 8, 14, 8), 0},
        {true, false, false, QMarginsF(9, 5, 9, 5), 0},
        {true, false, true, QMarginsF(9, 5, 6, 5), 4},
        {false, true, false, QMarginsF(14, 6, 6, 6), 0},
        {false, true, true, QMarginsF(14, 6, 6, 6), 4}, // the icon shows, with the keycap's margins
    };
    for (const auto& c : cases) {
        TolmButtonStyle style;
        style.small = c.small;
        if (c.icon)
            style.icon = QStringLiteral("check");
        if (c.keycap)
            style.keycap = QStringLiteral("↵");
        EXPECT_EQ(style.margins(), c.margins) << c.small << c.icon << c.keycap;
        EXPECT_EQ(style.badgePadding(), c.badgePadding);
    }
    EXPECT_EQ(TolmButtonStyle::kindFromName(u"quiet"), Kind::quiet);
    // Names are matched with their case, and an unknown spelling gives no kind rather than a
    // default one.
    EXPECT_EQ(TolmButtonStyle::kindFromName(u"Primary"), std::nullopt);
}

TEST(SwitchStyle, SizesAndColours)
{
    // The first flag picks the small size, which changes the width and the knob but keeps the hit
    // height at 24. The second flag decides the track colour when on: accentWarm with it, accent
    // without.
    const TolmSwitchStyle normal{false, false};
    const TolmSwitchStyle small{true, false};
    EXPECT_EQ(QSizeF(normal.hitWidth(), normal.hitHeight()), QSizeF(38, 24));
    EXPECT_EQ(QSizeF(small.hitWidth(), small.hitHeight()), QSizeF(30, 24));
    EXPECT_EQ(normal.knobDiameter(), 16);
    EXPECT_EQ(small.knobDiameter(), 12);

    const auto off = TolmSwitchStyle{false, true}.look(false);
    EXPECT_EQ(off.track, Token::line);
    EXPECT_EQ(off.outline, Token::lineFirm);
    EXPECT_EQ(off.knob, Token::switchKnobOff);
    const auto dayOn = TolmSwitchStyle{false, true}.look(true);
    EXPECT_EQ(dayOn.track, Token::accentWarm);
    EXPECT_EQ(dayOn.outline, std::nullopt);
    EXPECT_EQ(dayOn.knob, Token::surface);
    EXPECT_EQ(normal.look(true).track, Token::accent);
}

TEST(ThreadShape, PassesThroughTheDesignPointsAndStretches)
{
    const QPainterPath path = ThreadShape::path(QRectF(0, 0, 34, 26));
    // A move or a line adds one element and a cubic curve adds three (two control points, then its
    // end), which makes 18 here. ASSERT stops the test before the loop could read past the end of
    // a shorter path.
    ASSERT_EQ(path.elementCount(), 1 + 1 + 3 + 1 + 3 + 1 + 3 + 1 + 3 + 1);
    const QPointF ends[] = {{2, 23.95}, {3.8, 23.95}, {8, 19.75}, {8, 8.65}, {14.6, 2.05}, {19.4, 2.05}, {26, 8.65},
        {26, 19.75}, {30.2, 23.95}, {32, 23.95}};
    // Element indices of each end point: moves and lines take one, curves three.
    const int at[] = {0, 1, 4, 5, 8, 9, 12, 13, 16, 17};
    for (int i = 0; i < 10; ++i) {
        const auto e = path.elementAt(at[i]);
        EXPECT_NEAR(e.x, ends[i].x(), 1e-9) << i;
        EXPECT_NEAR(e.y, ends[i].y(), 1e-9) << i;
    }
    // Each axis scales by itself: at double width an x of 8 becomes 16, while its y of 19.75
    // stays.
    const QPainterPath wide = ThreadShape::path(QRectF(0, 0, 68, 26));
    for (int i = 0; i < wide.elementCount(); ++i) {
        EXPECT_NEAR(wide.elementAt(i).x, path.elementAt(i).x * 2, 1e-9);
        EXPECT_NEAR(wide.elementAt(i).y, path.elementAt(i).y, 1e-9);
    }
    // The rectangle's origin is added to the points: 10 + 2 = 12 and 20 + 23.95 = 43.95.
    const QPainterPath moved = ThreadShape::path(QRectF(10, 20, 34, 26));
    EXPECT_NEAR(moved.elementAt(0).x, 12, 1e-9);
    EXPECT_NEAR(moved.elementAt(0).y, 43.95, 1e-9);
    EXPECT_NE(path.elementAt(path.elementCount() - 1).x, path.elementAt(0).x); // open, not closed
}

TEST(ThreadShape, MarkLineWidthAndFrame)
{
    EXPECT_DOUBLE_EQ(ThreadShape::lineWidth(10), 2.2);
    EXPECT_DOUBLE_EQ(ThreadShape::lineWidth(40), 4.2);
    EXPECT_DOUBLE_EQ(ThreadShape::markSize(40).width(), 40);
    // The frame keeps the design's 34 to 26 proportion: 40 * 26 / 34 is about 30.588.
    EXPECT_NEAR(ThreadShape::markSize(40).height(), 30.588, 0.001);
}

TEST(ThreadShape, SmallMarksKeepTheirStrokeInsideTheFrame)
{
    // Each mark drawn by the item itself into a picture with room around its frame; no
    // ink may fall outside the frame, whatever the size.
    const int margin = 8;
    const int scale = 4;
    for (const double size : {6.0, 10.0, 14.0, 18.0, 20.0, 24.0, 40.0}) {
        const QSizeF frame = ThreadShape::markSize(size);
        ThreadMarkItem mark;
        mark.setSize(frame);
        mark.setColor(Qt::black);
        mark.setLineWidth(ThreadShape::lineWidth(size));
        QImage image(int((frame.width() + 2 * margin) * scale), int((frame.height() + 2 * margin) * scale),
                     QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would otherwise count as ink.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            // Scaling comes first so that the margin is in the mark's own units: 8 becomes 32
            // pixels, which is where the rectangle `inside` starts. In the reverse order the mark
            // would be shifted by only 8 pixels.
            painter.scale(scale, scale);
            painter.translate(margin, margin);
            mark.paint(&painter);
        }
        const QRectF inside(margin * scale, margin * scale, frame.width() * scale, frame.height() * scale);
        int outside = 0;
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Very faint antialiasing does not count as ink.
                if (qAlpha(image.pixel(x, y)) < 8)
                    continue;
                ++inked;
                // The pixel's centre is tested, with one image pixel of slack, a quarter of a unit
                // at this scale.
                if (!inside.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)))
                    ++outside;
            }
        // An item that painted nothing would pass the outside check, so some ink is required.
        EXPECT_GT(inked, 0) << size;
        EXPECT_EQ(outside, 0) << size;
    }
    // A mark large enough for its stroke is drawn exactly on the shape.
    const QRectF big(QPointF(0, 0), ThreadShape::markSize(40));
    // At 40 wide the top of the shape lies at 2.05 * 40 / 34, about 2.41, which leaves room for
    // half the 4.2 stroke. At 10 wide it lies at about 0.60, less than half of 2.2, so the path
    // has to differ from the plain shape.
    EXPECT_EQ(ThreadShape::markPath(big, ThreadShape::lineWidth(40)), ThreadShape::path(big));
    EXPECT_NE(ThreadShape::markPath(QRectF(0, 0, 10, 10 * 26.0 / 34), 2.2), ThreadShape::path(QRectF(0, 0, 10, 10 * 26.0 / 34)));
}

TEST(KeyGlyph, ArrowsAreDrawnInsideTheirBoxAndTextIsNot)
{
    const QRectF box(0, 0, 12, 12);
    for (const char16_t arrow : {u'\u21B5', u'\u2190', u'\u2192', u'\u2191', u'\u2193'}) {
        const auto path = KeyGlyphItem::glyphPath(QString(QChar(arrow)), box);
        // The result is empty when there is no drawing for the text, so it is checked before it is
        // dereferenced.
        ASSERT_TRUE(path) << int(arrow);
        EXPECT_TRUE(box.contains(path->boundingRect())) << int(arrow);
        // A length above 10 in a box of 12 rules out an empty or tiny path, which would pass the
        // bounds check.
        EXPECT_GT(path->length(), 10) << int(arrow);
    }
    // "K" shows that being a single character is not enough to get a path, and the empty string
    // gets none either.
    for (const char* text : {"Ctrl", "Alt", "Space", "K", ""})
        EXPECT_FALSE(KeyGlyphItem::glyphPath(QString::fromUtf8(text), box)) << text;
}
