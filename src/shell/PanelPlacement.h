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

// The free area of a screen whose frame is `frame` and whose free area the toolkit
// gives as `available`. Where that is smaller than the frame, it holds. Otherwise (the
// toolkit knows none) the frame less the bands the panels' struts reserve where they
// reach it; without struts, the manager's work area where it lies on the screen; else
// the whole frame. The panels are in device pixels, `scale` to a toolkit pixel; the
// screen's top left corner is the same in both.
QRectF freeArea(const QRectF& frame, const QRectF& available, const std::optional<DesktopPanels>& panels,
    double scale = 1);

// The edge of the screen whose panel holds a status-area rectangle: the side of the
// visible area the rectangle lies beyond; for one inside it (a panel that reserves no
// room), the nearest side, top or bottom on a tie; but an icon in a corner, near the
// top or the bottom as well as a side, is on a panel at the top or the bottom (a corner
// is where a horizontal panel's tray sits).
enum class Edge { top, bottom, left, right };
Edge trayEdge(const QRectF& visible, const QRectF& anchor);

// Where a panel of `size` goes next to a status-area rectangle: 6 from it towards the
// middle of the screen (under a tray at the top, above one at the bottom, beside one
// at the left or right), centred on it along that edge. Not yet kept on the screen.
QPointF besideAnchor(const QRectF& visible, const QRectF& anchor, QSizeF size);

// A card's frame for an anchor. `below` is a rectangle (the status item's: the card
// goes beside it, `besideAnchor`); otherwise the card sits 10 under the top of the
// visible area, centred or 14 from its right edge. The size is the content's fitting
// size; when that is narrower than 10, the window's own size; when that too is, the
// requested width and a height of 300. The height is at most the visible height less
// 20. The frame stays on the visible area: x 8 from its sides (the right limit winning
// for a card wider than the screen), the top and the bottom inside it.
struct CardAnchor {
    enum class Kind { below, topCenter, topRight };
    Kind kind = Kind::topCenter;
    QRectF rect; // for `below`
};
QRectF cardFrame(const QRectF& visible, const CardAnchor& anchor, QSizeF fitting, QSizeF current, double requestedWidth);

// A toast's frame of size `size`: beside the anchor as a card is (`besideAnchor`), or
// without one 6 under the visible top and 14 from its right edge; kept on the visible
// area as a card is (x 8 from its sides, the right limit winning; the top wins over
// the bottom for a toast higher than the screen).
QRectF toastFrame(const QRectF& visible, const std::optional<QRectF>& anchor, QSizeF size);

} // namespace placement
} // namespace vesk
