#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {
class Environment;
}

namespace vesk::Design {

// The named colours of the design system. Each resolves per appearance.
enum class Token {
    windowBackground,
    surface,
    surfaceInset,
    surfaceRaised,
    track,
    rimInner,
    textPrimary,
    textSecondary,
    textTertiary,
    line,
    lineFirm,
    lineStrong,
    accent,
    onAccent,
    accentSoft,
    accentWarm,
    switchKnobOff,
    edge,
    rimLight,
    hoverFill,
    shadowContact,
    shadowAmbient,
};

// Colours that look the same in every appearance.
enum class Fixed { amber, apricot, navy, ink, paper, slate };

// What a colour is drawn for: the appearance (light or dark, and whether the theme
// itself is a high-contrast one) and the desktop's increase-contrast setting.
struct Appearance {
    bool dark = false;
    bool highContrastTheme = false;
    bool increaseContrast = false;
    bool operator==(const Appearance&) const = default;
};

QList<Token> allTokens();
QString tokenName(Token token);
std::optional<Token> tokenFromName(QStringView name);

QColor color(Token token, const Appearance& appearance);
QColor fixed(Fixed which);
QString fixedName(Fixed which);
QList<Fixed> allFixed();
// The same parse as hexColor, as a colour that does not follow the appearance.
QColor fixedColor(QStringView hex);

// The thread ramp: eight stops for light, eight for dark, and three stops for the
// setup backdrop.
const QList<QString>& lightRamp();
const QList<QString>& darkRamp();
const QList<QString>& threeStopRamp();

// The colour at t (0...1, clamped; not a number counts as 0) of the eight-stop
// ramp of the given appearance.
QColor threadRampColor(double t, bool dark);
// Backdrop colour: the three-stop ramp at opacity 0.3 when `dark` is false, else
// the thread ramp of the appearance drawn in at opacity 0.1.
QColor rampColor(double t, bool dark, const Appearance& drawnIn);

// A spring with a response (seconds) and a damping fraction, played as an easing
// curve over the time the spring takes to settle.
struct Spring {
    double response = 0.3;
    double damping = 1.0;
    // Time until the spring stays within 0.1 % of its target.
    double settlingSeconds() const;
    int durationMs() const;
    // Progress of the spring at time t seconds (0 at rest, 1 at the target).
    double valueAt(double t) const;
    QEasingCurve easing() const;
};

Spring smoothSpring();
Spring quickSpring();

// True exactly when the variable "XCODE_RUNNING_FOR_PREVIEWS" is "1": a preview run,
// in which staggered items start shown.
bool isPreviewRun(const Environment& env);

// The timing curve of fades: a cubic Bézier through (0.32, 0.72) and (0, 1).
QEasingCurve fadeCurve();

} // namespace vesk::Design
