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
    // The stroke width of a thread mark `size` wide.
    static double lineWidth(double size);
    // The frame of a thread mark `size` wide.
    static QSizeF markSize(double size);
};

} // namespace vesk
