#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vesk {

// The outline of the thread mark: a line along the ground that rises into an arch
// and runs on, defined in a 34 by 26 box and stretched onto any rectangle.
struct ThreadShape {
    static constexpr double designWidth = 34;
    static constexpr double designHeight = 26;
    static QPainterPath path(const QRectF& rect);
    // The path a mark strokes into `frame` with lines `lineWidth` wide: the shape's own
    // margin, and where that is less than half the line (small marks), inset so far
    // that the stroke with its round caps stays inside the frame.
    static QPainterPath markPath(const QRectF& frame, double lineWidth);
    // The stroke width of a thread mark `size` wide.
    static double lineWidth(double size);
    // The frame of a thread mark `size` wide.
    static QSizeF markSize(double size);
};

} // namespace vesk
