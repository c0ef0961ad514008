#include "shell/PanelPlacement.h"

#include <algorithm>

namespace vesk::placement {

std::optional<ScreenArea> screenFor(const QList<ScreenArea>& screens, std::optional<int> mainScreen, QPointF point)
{
    for (const auto& s : screens)
        if (s.frame.contains(point))
            return s;
    if (mainScreen && *mainScreen >= 0 && *mainScreen < screens.size())
        return screens.at(*mainScreen);
    return std::nullopt;
}

namespace {

constexpr double kGap = 6;

double keepInside(double x, double width, const QRectF& v)
{
    x = std::max(x, v.left() + 8);
    return std::min(x, v.right() - width - 8);
}

// The top edge on the visible area: the bottom limit first, so a panel higher than the
// area keeps its top (its title) on the screen.
double keepTopInside(double top, double height, const QRectF& v)
{
    top = std::min(top, v.bottom() - height);
    return std::max(top, v.top());
}

QRectF onScreen(QPointF at, QSizeF size, const QRectF& v)
{
    return QRectF(QPointF(keepInside(at.x(), size.width(), v), keepTopInside(at.y(), size.height(), v)), size);
}

} // namespace

Edge trayEdge(const QRectF& v, const QRectF& anchor)
{
    const QPointF c = anchor.center();
    if (c.y() < v.top())
        return Edge::top;
    if (c.y() > v.bottom())
        return Edge::bottom;
    if (c.x() < v.left())
        return Edge::left;
    if (c.x() > v.right())
        return Edge::right;
    const double top = c.y() - v.top();
    const double bottom = v.bottom() - c.y();
    const double left = c.x() - v.left();
    const double right = v.right() - c.x();
    if (std::min(left, right) < std::min(top, bottom))
        return left <= right ? Edge::left : Edge::right;
    return top <= bottom ? Edge::top : Edge::bottom;
}

QPointF besideAnchor(const QRectF& v, const QRectF& anchor, QSizeF size)
{
    const double alongX = anchor.center().x() - size.width() / 2;
    const double alongY = anchor.center().y() - size.height() / 2;
    switch (trayEdge(v, anchor)) {
    case Edge::top: return {alongX, anchor.bottom() + kGap};
    case Edge::bottom: return {alongX, anchor.top() - kGap - size.height()};
    case Edge::left: return {anchor.right() + kGap, alongY};
    case Edge::right: return {anchor.left() - kGap - size.width(), alongY};
    }
    return {alongX, anchor.bottom() + kGap};
}

QRectF cardFrame(const QRectF& v, const CardAnchor& anchor, QSizeF fitting, QSizeF current, double requestedWidth)
{
    QSizeF size = fitting;
    if (size.width() < 10)
        size = current;
    if (size.width() < 10)
        size = QSizeF(requestedWidth, 300);
    size.setHeight(std::min(size.height(), v.height() - 20));

    QPointF at;
    switch (anchor.kind) {
    case CardAnchor::Kind::below: at = besideAnchor(v, anchor.rect, size); break;
    case CardAnchor::Kind::topCenter: at = {v.center().x() - size.width() / 2, v.top() + 10}; break;
    case CardAnchor::Kind::topRight: at = {v.right() - size.width() - 14, v.top() + 10}; break;
    }
    return onScreen(at, size, v);
}

QRectF toastFrame(const QRectF& v, const std::optional<QRectF>& anchor, QSizeF size)
{
    const QPointF at = anchor ? besideAnchor(v, *anchor, size)
                              : QPointF(v.right() - size.width() - 14, v.top() + kGap);
    return onScreen(at, size, v);
}

} // namespace vesk::placement
