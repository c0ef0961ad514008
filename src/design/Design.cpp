#include "design/Design.h"

#include "design/HexColor.h"
#include "model/Environment.h"

#include <QHash>
#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>

namespace vesk::Design {

namespace {

struct PairRow {
    Token token;
    const char* name;
    const char* light;
    const char* dark;
    const char* hcLight; // nullptr: no high-contrast pair
    const char* hcDark;
};

// lineStrong repeats textTertiary on purpose: it is the same colour under a second name.
constexpr std::array<PairRow, 17> kPairs{{
    {Token::windowBackground, "windowBackground", "#f3f5f9", "#111b2c", nullptr, nullptr},
    {Token::surface, "surface", "#ffffff", "#1a2740", nullptr, nullptr},
    {Token::surfaceInset, "surfaceInset", "#f4f6fa", "#22304b", nullptr, nullptr},
    {Token::surfaceRaised, "surfaceRaised", "#ffffff", "#2a3954", nullptr, nullptr},
    {Token::track, "track", "#e3e8f0", "#0e1726", nullptr, nullptr},
    {Token::rimInner, "rimInner", "#edf0f5", "#141f33", nullptr, nullptr},
    {Token::textPrimary, "textPrimary", "#16263f", "#edf0f5", nullptr, nullptr},
    {Token::textSecondary, "textSecondary", "#4d5b71", "#aab5c6", "#34435a", "#cbd3df"},
    {Token::textTertiary, "textTertiary", "#566479", "#99a5b8", "#34435a", "#cbd3df"},
    {Token::line, "line", "#dbe1ea", "#35445e", "#7d8899", "#7e8a9e"},
    {Token::lineFirm, "lineFirm", "#7d8899", "#7e8a9e", nullptr, nullptr},
    {Token::lineStrong, "lineStrong", "#566479", "#99a5b8", "#34435a", "#cbd3df"},
    {Token::accent, "accent", "#24406b", "#a9bde3", nullptr, nullptr},
    {Token::onAccent, "onAccent", "#ffffff", "#101a2c", nullptr, nullptr},
    {Token::accentSoft, "accentSoft", "#e3e9f3", "#33486f", nullptr, nullptr},
    {Token::accentWarm, "accentWarm", "#c46b33", "#f2a878", nullptr, nullptr},
    {Token::switchKnobOff, "switchKnobOff", "#566479", "#aab5c6", nullptr, nullptr},
}};

struct TintRow {
    Token token;
    const char* name;
    const char* light;
    double lightOpacity;
    const char* dark;
    double darkOpacity;
    double hcLightOpacity; // < 0: none
    double hcDarkOpacity;
};

constexpr std::array<TintRow, 5> kTints{{
    {Token::edge, "edge", "#16263f", 0.08, "#ffffff", 0.09, 0.3, 0.35},
    {Token::rimLight, "rimLight", "#ffffff", 0.9, "#ffffff", 0.07, -1, -1},
    {Token::hoverFill, "hoverFill", "#16263f", 0.045, "#ffffff", 0.06, -1, -1},
    {Token::shadowContact, "shadowContact", "#16263f", 0.06, "#000000", 0.32, -1, -1},
    {Token::shadowAmbient, "shadowAmbient", "#16263f", 0.08, "#000000", 0.42, -1, -1},
}};

struct FixedRow {
    Fixed which;
    const char* name;
    const char* hex;
};

constexpr std::array<FixedRow, 6> kFixed{{
    {Fixed::amber, "fixedAmber", "#f5c27a"},
    {Fixed::apricot, "fixedApricot", "#f2a878"},
    {Fixed::navy, "fixedNavy", "#24406b"},
    {Fixed::ink, "fixedInk", "#16263f"},
    {Fixed::paper, "fixedPaper", "#edf0f5"},
    {Fixed::slate, "fixedSlate", "#aab5c6"},
}};

const PairRow* pairRow(Token t)
{
    for (const auto& r : kPairs)
        if (r.token == t)
            return &r;
    return nullptr;
}

const TintRow* tintRow(Token t)
{
    for (const auto& r : kTints)
        if (r.token == t)
            return &r;
    return nullptr;
}

QColor blend(const QColor& from, const QColor& to, double f)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * f),
        float(from.greenF() + (to.greenF() - from.greenF()) * f),
        float(from.blueF() + (to.blueF() - from.blueF()) * f),
        float(from.alphaF() + (to.alphaF() - from.alphaF()) * f));
}

double clamp01(double t)
{
    if (std::isnan(t) || t < 0)
        return 0;
    return std::min(t, 1.0);
}

QColor rampAt(const QList<QString>& stops, double t)
{
    const double x = double(stops.size() - 1) * clamp01(t);
    const int i = int(std::floor(x));
    const int j = std::min(i + 1, int(stops.size()) - 1);
    return blend(hexColor(stops[i]), hexColor(stops[j]), x - i);
}

} // namespace

QList<Token> allTokens()
{
    QList<Token> out;
    for (const auto& r : kPairs)
        out.append(r.token);
    for (const auto& r : kTints)
        out.append(r.token);
    return out;
}

QString tokenName(Token token)
{
    if (const auto* p = pairRow(token))
        return QString::fromLatin1(p->name);
    if (const auto* t = tintRow(token))
        return QString::fromLatin1(t->name);
    return {};
}

std::optional<Token> tokenFromName(QStringView name)
{
    for (Token t : allTokens())
        if (tokenName(t) == name)
            return t;
    return std::nullopt;
}

QColor color(Token token, const Appearance& a)
{
    if (const auto* p = pairRow(token)) {
        const bool highContrast = p->hcLight && (a.highContrastTheme || a.increaseContrast);
        if (highContrast)
            return hexColor(QString::fromLatin1(a.dark ? p->hcDark : p->hcLight));
        return hexColor(QString::fromLatin1(a.dark ? p->dark : p->light));
    }
    const auto* t = tintRow(token);
    Q_ASSERT(t);
    QColor c = hexColor(QString::fromLatin1(a.dark ? t->dark : t->light));
    double opacity = a.dark ? t->darkOpacity : t->lightOpacity;
    // Only the setting raises a tint's opacity; a high-contrast theme alone does not.
    if (t->hcLightOpacity >= 0 && a.increaseContrast)
        opacity = a.dark ? t->hcDarkOpacity : t->hcLightOpacity;
    c.setAlphaF(float(opacity));
    return c;
}

QColor fixed(Fixed which)
{
    for (const auto& r : kFixed)
        if (r.which == which)
            return hexColor(QString::fromLatin1(r.hex));
    return {};
}

QString fixedName(Fixed which)
{
    for (const auto& r : kFixed)
        if (r.which == which)
            return QString::fromLatin1(r.name);
    return {};
}

QList<Fixed> allFixed()
{
    QList<Fixed> out;
    for (const auto& r : kFixed)
        out.append(r.which);
    return out;
}

QColor fixedColor(QStringView hex)
{
    return hexColor(hex);
}

const QList<QString>& lightRamp()
{
    static const QList<QString> stops{QStringLiteral("#c07c2c"), QStringLiteral("#c27c3a"), QStringLiteral("#c9763f"),
        QStringLiteral("#c07a6e"), QStringLiteral("#a97f8c"), QStringLiteral("#6e6f95"), QStringLiteral("#3f5a8a"),
        QStringLiteral("#2c4a78")};
    return stops;
}

const QList<QString>& darkRamp()
{
    static const QList<QString> stops{QStringLiteral("#f5c27a"), QStringLiteral("#f4b57a"), QStringLiteral("#f2a878"),
        QStringLiteral("#e39a84"), QStringLiteral("#c58f9c"), QStringLiteral("#a297b8"), QStringLiteral("#8fa3d1"),
        QStringLiteral("#7f9bd6")};
    return stops;
}

const QList<QString>& threeStopRamp()
{
    static const QList<QString> stops{QStringLiteral("#f5c27a"), QStringLiteral("#f2a878"), QStringLiteral("#a9bde3")};
    return stops;
}

QColor threadRampColor(double t, bool dark)
{
    return rampAt(dark ? darkRamp() : lightRamp(), t);
}

QColor rampColor(double t, bool dark, const Appearance& drawnIn)
{
    QColor c = dark ? threadRampColor(t, drawnIn.dark) : rampAt(threeStopRamp(), t);
    c.setAlphaF(dark ? 0.1f : 0.3f);
    return c;
}

double Spring::valueAt(double t) const
{
    if (t <= 0)
        return 0;
    const double w = 2 * M_PI / response;
    const double z = damping;
    if (z >= 1.0)
        return 1 - (1 + w * t) * std::exp(-w * t);
    const double wd = w * std::sqrt(1 - z * z);
    return 1 - std::exp(-z * w * t) * (std::cos(wd * t) + z * w / wd * std::sin(wd * t));
}

double Spring::settlingSeconds() const
{
    // Walk back from far out to the last moment the spring is off by more than 0.1 %.
    const double step = 0.001;
    double last = 0;
    for (double t = 0; t < response * 4; t += step)
        if (std::abs(1 - valueAt(t)) > 0.001)
            last = t;
    return last + step;
}

int Spring::durationMs() const
{
    return int(std::lround(settlingSeconds() * 1000));
}

namespace {

qreal smoothCurve(qreal p)
{
    static const Spring s = smoothSpring();
    static const double total = s.settlingSeconds();
    return p >= 1 ? 1 : s.valueAt(p * total);
}

qreal quickCurve(qreal p)
{
    static const Spring s = quickSpring();
    static const double total = s.settlingSeconds();
    return p >= 1 ? 1 : s.valueAt(p * total);
}

} // namespace

QEasingCurve Spring::easing() const
{
    QEasingCurve c;
    const Spring q = quickSpring();
    c.setCustomType(response == q.response && damping == q.damping ? quickCurve : smoothCurve);
    return c;
}

Spring smoothSpring()
{
    return {0.3, 1.0};
}

Spring quickSpring()
{
    return {0.22, 0.9};
}

bool isPreviewRun(const Environment& env)
{
    return env.equals(QStringLiteral("XCODE_RUNNING_FOR_PREVIEWS"), QStringLiteral("1"));
}

QEasingCurve fadeCurve()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.32, 0.72), QPointF(0, 1), QPointF(1, 1));
    return c;
}

} // namespace vesk::Design
