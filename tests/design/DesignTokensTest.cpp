#include "design/Design.h"
#include "design/HexColor.h"
#include "platform/fake/FakeEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vesk;
using namespace vesk::Design;

namespace {

QString hex(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

constexpr Appearance kLight{false, false, false};
constexpr Appearance kDark{true, false, false};
constexpr Appearance kHcLight{false, true, false};
constexpr Appearance kHcDark{true, true, false};
constexpr Appearance kLightMore{false, false, true};
constexpr Appearance kDarkMore{true, false, true};

} // namespace

TEST(HexColor, ReadsSixDigitsWithOrWithoutHashAndBlanks)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"#16263f", "#16263f"},
        {"16263f", "#16263f"},
        {"  #16263f\n", "#16263f"},
        {"\t16263F ", "#16263f"},
        {"not hex", "#000000"}, // scanning stops at once: the value stays 0
        {"", "#000000"},
        {"   \n", "#000000"},
        {"#", "#000000"},
        {"#ff00ff00", "#00ff00"}, // eight digits: the first two fall off
        {"#abc", "#000abc"}, // a short value is a small number, not a CSS shorthand
        {"#12zz34", "#000012"}, // stops at the first character that is not a digit
        {"0x16263f", "#16263f"},
        {"##16263f", "#000000"}, // only one "#" is dropped
    };
    for (const auto& c : cases) {
        const QColor color = hexColor(QString::fromUtf8(c.text));
        EXPECT_EQ(hex(color), QLatin1String(c.expected)) << c.text;
        EXPECT_EQ(color.alpha(), 255) << c.text;
    }
}

TEST(HexColor, OverlongNumbersSaturateLikeTheScanner)
{
    EXPECT_EQ(scanHex(u"ffffffffffffffff"), std::numeric_limits<quint64>::max());
    EXPECT_EQ(scanHex(u"1ffffffffffffffff"), std::numeric_limits<quint64>::max());
    EXPECT_EQ(hex(hexColor(u"#123456789abcdef0123")), QLatin1String("#ffffff"));
    EXPECT_EQ(fixedColor(u"#24406b"), hexColor(u"24406b"));
}

TEST(DesignTokens, PairTokensFollowTheAppearance)
{
    struct Case {
        Token token;
        Appearance appearance;
        const char* expected;
    };
    const Case cases[] = {
        {Token::windowBackground, kLight, "#f3f5f9"},
        {Token::windowBackground, kDark, "#111b2c"},
        {Token::surface, kDark, "#1a2740"},
        {Token::surface, kHcDark, "#1a2740"}, // no high-contrast pair: plain dark
        {Token::rimInner, kDark, "#141f33"},
        {Token::textPrimary, kLightMore, "#16263f"},
        {Token::onAccent, kDark, "#101a2c"},
        {Token::accentWarm, kLight, "#c46b33"},
        {Token::switchKnobOff, kDark, "#aab5c6"},
        // With a high-contrast pair: a high-contrast theme or the setting switches it.
        {Token::textSecondary, kHcDark, "#cbd3df"},
        {Token::textSecondary, kDarkMore, "#cbd3df"},
        {Token::textSecondary, kDark, "#aab5c6"},
        {Token::textSecondary, kHcLight, "#34435a"},
        {Token::textTertiary, kLight, "#566479"},
        {Token::line, kLightMore, "#7d8899"},
        {Token::line, kHcDark, "#7e8a9e"},
        {Token::line, kLight, "#dbe1ea"},
        {Token::lineStrong, kLight, "#566479"},
        {Token::lineStrong, kDark, "#99a5b8"},
        {Token::lineStrong, kHcLight, "#34435a"},
    };
    for (const auto& c : cases) {
        const QColor color = Design::color(c.token, c.appearance);
        EXPECT_EQ(hex(color), QLatin1String(c.expected)) << tokenName(c.token).toStdString();
        EXPECT_EQ(color.alpha(), 255);
    }
}

TEST(DesignTokens, LineStrongIsTextTertiaryUnderEveryAppearance)
{
    for (const auto& a : {kLight, kDark, kHcLight, kHcDark, kLightMore, kDarkMore})
        EXPECT_EQ(Design::color(Token::lineStrong, a), Design::color(Token::textTertiary, a));
}

TEST(DesignTokens, TintsTakeTheirOpacityFromTheSettingOnly)
{
    struct Case {
        Token token;
        Appearance appearance;
        const char* rgb;
        double opacity;
    };
    const Case cases[] = {
        {Token::edge, kLight, "#16263f", 0.08},
        {Token::edge, kDark, "#ffffff", 0.09},
        {Token::edge, kHcLight, "#16263f", 0.08}, // the theme alone does not raise it
        {Token::edge, kLightMore, "#16263f", 0.3},
        {Token::edge, kDarkMore, "#ffffff", 0.35},
        {Token::rimLight, kDark, "#ffffff", 0.07},
        {Token::rimLight, kLightMore, "#ffffff", 0.9}, // no high-contrast opacity
        {Token::hoverFill, kLight, "#16263f", 0.045},
        {Token::hoverFill, kDark, "#ffffff", 0.06},
        {Token::shadowContact, kDark, "#000000", 0.32},
        {Token::shadowAmbient, kLight, "#16263f", 0.08},
        {Token::shadowAmbient, kDark, "#000000", 0.42},
    };
    for (const auto& c : cases) {
        const QColor color = Design::color(c.token, c.appearance);
        EXPECT_EQ(hex(color), QLatin1String(c.rgb)) << tokenName(c.token).toStdString();
        EXPECT_NEAR(color.alphaF(), c.opacity, 0.002) << tokenName(c.token).toStdString();
    }
}

TEST(DesignTokens, NamesAndFixedColours)
{
    EXPECT_EQ(allTokens().size(), 22);
    for (Token t : allTokens())
        EXPECT_EQ(tokenFromName(tokenName(t)), t);
    EXPECT_FALSE(tokenFromName(u"Surface"));
    const QStringList expected{"#f5c27a", "#f2a878", "#24406b", "#16263f", "#edf0f5", "#aab5c6"};
    QStringList got;
    for (Fixed f : allFixed())
        got.append(hex(fixed(f)));
    EXPECT_EQ(got, expected);
}

TEST(DesignRamps, RampColourBlendsTheThreeStops)
{
    struct Case {
        double t;
        const char* expected;
    };
    const Case cases[] = {
        {0.5, "#f2a878"},
        {1, "#a9bde3"},
        {-1, "#f5c27a"},
        {0, "#f5c27a"},
        {std::numeric_limits<double>::quiet_NaN(), "#f5c27a"},
        {7, "#a9bde3"},
    };
    for (const auto& c : cases) {
        const QColor color = rampColor(c.t, false, kDark);
        EXPECT_EQ(hex(color), QLatin1String(c.expected)) << c.t;
        EXPECT_NEAR(color.alphaF(), 0.3, 0.002);
    }
    // A quarter of the way: half between the first two stops.
    const QColor quarter = rampColor(0.25, false, kLight);
    EXPECT_NEAR(quarter.redF(), (0xf5 + 0xf2) / 2.0 / 255.0, 0.003);
    EXPECT_NEAR(quarter.blueF(), (0x7a + 0x78) / 2.0 / 255.0, 0.003);
}

TEST(DesignRamps, DarkRampColourFollowsTheAppearanceDrawnIn)
{
    EXPECT_EQ(hex(rampColor(1, true, kLight)), QLatin1String("#2c4a78"));
    EXPECT_EQ(hex(rampColor(1, true, kDark)), QLatin1String("#7f9bd6"));
    EXPECT_NEAR(rampColor(1, true, kDark).alphaF(), 0.1, 0.002);
}

TEST(DesignRamps, ThreadRampStopsAndBlends)
{
    EXPECT_EQ(hex(threadRampColor(1, false)), QLatin1String("#2c4a78"));
    EXPECT_EQ(hex(threadRampColor(1, true)), QLatin1String("#7f9bd6"));
    EXPECT_EQ(hex(threadRampColor(0, true)), QLatin1String("#f5c27a"));
    EXPECT_EQ(hex(threadRampColor(-3, false)), QLatin1String("#c07c2c"));
    EXPECT_EQ(hex(threadRampColor(2.0 / 7.0, false)), QLatin1String("#c9763f")); // exactly stop 2
    EXPECT_EQ(lightRamp().size(), 8);
    EXPECT_EQ(darkRamp().size(), 8);
    EXPECT_EQ(threeStopRamp().size(), 3);
}

TEST(DesignMotion, SpringsSettleAndEaseFromZeroToOne)
{
    for (const Spring& s : {smoothSpring(), quickSpring()}) {
        EXPECT_EQ(s.valueAt(0), 0);
        EXPECT_NEAR(s.valueAt(s.settlingSeconds()), 1.0, 0.001);
        const QEasingCurve curve = s.easing();
        EXPECT_NEAR(curve.valueForProgress(0), 0, 1e-9);
        EXPECT_NEAR(curve.valueForProgress(1), 1, 1e-9);
        EXPECT_GT(curve.valueForProgress(0.5), 0.9); // a spring does most of its travel early
        EXPECT_GT(s.durationMs(), 100);
        EXPECT_LT(s.durationMs(), 1000);
    }
    // The smooth spring has the longer response, so it takes longer to settle.
    EXPECT_GT(smoothSpring().durationMs(), quickSpring().durationMs());
    // An underdamped spring overshoots a little; a critically damped one never does.
    double peak = 0;
    for (double t = 0; t < 1; t += 0.001)
        peak = std::max(peak, quickSpring().valueAt(t));
    EXPECT_GT(peak, 1.0);
    for (double t = 0; t < 1; t += 0.001)
        EXPECT_LE(smoothSpring().valueAt(t), 1.0 + 1e-12);
}

TEST(DesignMotion, FadeCurveEndsAtOneAndRisesFast)
{
    const QEasingCurve c = fadeCurve();
    EXPECT_NEAR(c.valueForProgress(1), 1, 1e-6);
    EXPECT_NEAR(c.valueForProgress(0), 0, 1e-6);
    EXPECT_GT(c.valueForProgress(0.3), 0.7);
}

TEST(DesignMotion, OnlyTheValueOneMakesAPreviewRun)
{
    struct Case {
        const char* value; // nullptr: not set
        bool preview;
    };
    const Case cases[] = {{"1", true}, {"0", false}, {"true", false}, {"", false}, {" 1", false}, {nullptr, false}};
    for (const auto& c : cases) {
        FakeEnvironment env;
        if (c.value)
            env.vars.insert(QStringLiteral("XCODE_RUNNING_FOR_PREVIEWS"), QString::fromUtf8(c.value));
        EXPECT_EQ(isPreviewRun(env), c.preview) << (c.value ? c.value : "(unset)");
    }
}
