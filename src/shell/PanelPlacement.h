#pragma once

#include "shell/ScreenInfo.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>

namespace vesk {

// Where cards and toasts go on the screen. All rectangles use the desktop's
// coordinates: origin at the top left, y growing downwards.
namespace placement {

// The screen that holds the point; else the main screen; else none.
std::optional<ScreenArea> screenFor(const QList<ScreenArea>& screens, std::optional<int> mainScreen, QPointF point);

// A card's frame for an anchor. `below` is a rectangle (the card goes 6 under it,
// centred on it; 6 above it when the rectangle lies in the lower half of the screen); otherwise the card sits 10 under the top of the visible area,
// centred or 14 from its right edge. The size is the content's fitting size; when
// that is narrower than 10, the window's own size; when that too is, the requested
// width and a height of 300. The height is at most the visible height less 20;
// x stays 8 from the visible edges, the right limit winning.
struct CardAnchor {
    enum class Kind { below, topCenter, topRight };
    Kind kind = Kind::topCenter;
    QRectF rect; // for `below`
};
QRectF cardFrame(const QRectF& visible, const CardAnchor& anchor, QSizeF fitting, QSizeF current, double requestedWidth);

// A toast's frame of size `size`: centred under the anchor, or 14 from the right edge
// of the visible area without one; 6 under the anchor or the visible top; x kept 8
// from the visible edges, the right limit winning.
QRectF toastFrame(const QRectF& visible, const std::optional<QRectF>& anchor, QSizeF size);

} // namespace placement
} // namespace vesk
