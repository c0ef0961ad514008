#include "design/ThreadShape.h"

#include <algorithm>

namespace vesk {

QPainterPath ThreadShape::path(const QRectF& r)
{
    const auto p = [&r](double u, double v) {
        return QPointF(r.x() + r.width() * u / designWidth, r.y() + r.height() * v / designHeight);
    };
    QPainterPath path;
    path.moveTo(p(2, 23.95));
    path.lineTo(p(3.8, 23.95));
    path.cubicTo(p(6.11966, 23.95), p(8, 22.06966), p(8, 19.75));
    path.lineTo(p(8, 8.65));
    path.cubicTo(p(8, 5.00482), p(10.95482, 2.05), p(14.6, 2.05));
    path.lineTo(p(19.4, 2.05));
    path.cubicTo(p(23.04518, 2.05), p(26, 5.00482), p(26, 8.65));
    path.lineTo(p(26, 19.75));
    path.cubicTo(p(26, 22.06966), p(27.88034, 23.95), p(30.2, 23.95));
    path.lineTo(p(32, 23.95));
    return path;
}

QPainterPath ThreadShape::markPath(const QRectF& frame, double lineWidth)
{
    // The outline keeps 2 units of its 34 free at either side and 2.05 of its 26 above
    // and below. With the frame inset by d on both sides of an axis, the margin left
    // is d + (extent - 2d) * free / design; solve for it to be half a line.
    const auto inset = [half = lineWidth / 2](double extent, double free, double design) {
        return std::max(0.0, (half - extent * free / design) / (1.0 - 2.0 * free / design));
    };
    const double dx = inset(frame.width(), 2.0, designWidth);
    const double dy = inset(frame.height(), 2.05, designHeight);
    return path(frame.adjusted(dx, dy, -dx, -dy));
}

double ThreadShape::lineWidth(double size)
{
    return std::max(0.105 * size, 2.2);
}

QSizeF ThreadShape::markSize(double size)
{
    return QSizeF(size, size * designHeight / designWidth);
}

} // namespace vesk
