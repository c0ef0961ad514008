#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace vesk {

// The status item's picture, drawn from paths: the outline of a tab, dimmed while
// nothing is noted, with a dot while a question waits, a moon when the day may be
// closed, and a bolder line for a pulse. And the words that go with it.
namespace StatusIcon {

inline constexpr qreal kHeight = 16;
inline constexpr qreal kWidth = 20;
inline constexpr qreal kMoonWidth = 33;
inline constexpr qreal kLine = 2.2;
inline constexpr qreal kBoldLine = 3.4;
inline constexpr qreal kMoonLine = 1.5;
inline constexpr qreal kDimAlpha = 0.35;
// A tray icon is not tinted by the panel, and the panel's brightness is not the
// application's: a light theme may sit under a dark top bar. So every line has a thin
// halo of the other brightness, and the mark reads on a panel of either.
inline constexpr qreal kHalo = 1.0;
inline constexpr qreal kHaloAlpha = 0.7;

// The image at the screen's device pixel ratio, in `color` (the desktop's text colour)
// with a halo of the other brightness.
QImage draw(bool dimmed, bool bold, bool dot, bool moon, qreal devicePixelRatio, const QColor& color);

// The halo drawn around `ink`: black under light ink, white under dark ink.
QColor haloFor(const QColor& ink);

// The spoken description: what applies of the three texts, joined by ". ".
QString value(bool showsNoAccess, bool on, bool question, bool moon);

// The tool tip's first line and the item's name.
QString label(bool testCopy);

// Whether a left click at `cursor` fell on the moon of an icon shown in `geometry`
// (the item's area on screen; the image is scaled to fit and centred there). Without
// a geometry no click can be placed, and it never counts as the moon.
bool clickOnMoon(const QRect& geometry, const QPoint& cursor);

} // namespace StatusIcon
} // namespace vesk
