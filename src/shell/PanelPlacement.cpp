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

QRectF freeArea(const QRectF& frame, const QRectF& available, const std::optional<DesktopPanels>& panels, double scale)
{
    if (available.isValid() && available != frame && frame.contains(available))
        return available;
    if (!panels || scale <= 0)
        return frame;
    // The screen in device pixels: its top left corner stays where it is.
    const QRectF device(frame.topLeft(), frame.size() * scale);
    QRectF free = device;
    if (!panels->struts.isEmpty()) {
        const double width = panels->desktop.width();
        const double height = panels->desktop.height();
        // Whether the stretch [from, to] (first and last pixel) meets [low, high).
        const auto meets = [](double from, double to, double low, double high) { return from < high && to >= low; };
        for (const Strut& s : panels->struts) {
            if (s.top > device.top() && meets(s.topStartX, s.topEndX, device.left(), device.right()))
                free.setTop(std::max(free.top(), s.top));
            if (s.bottom > 0 && height - s.bottom < device.bottom()
                && meets(s.bottomStartX, s.bottomEndX, device.left(), device.right()))
                free.setBottom(std::min(free.bottom(), height - s.bottom));
            if (s.left > device.left() && meets(s.leftStartY, s.leftEndY, device.top(), device.bottom()))
                free.setLeft(std::max(free.left(), s.left));
            if (s.right > 0 && width - s.right < device.right()
                && meets(s.rightStartY, s.rightEndY, device.top(), device.bottom()))
                free.setRight(std::min(free.right(), width - s.right));
        }
    } else if (panels->workArea) {
        const QRectF on = device.intersected(*panels->workArea);
        if (!on.isEmpty())
            free = on;
    }
    if (free.width() <= 0 || free.height() <= 0)
        return frame;
    // Back to the toolkit's pixels, as distances from the screen's edges.
    return frame.adjusted((free.left() - device.left()) / scale, (free.top() - device.top()) / scale,
        (free.right() - device.right()) / scale, (free.bottom() - device.bottom()) / scale);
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
    // A tray icon this near the top or the bottom sits on a horizontal panel, however
    // near a side it is: a panel is seldom thicker.
    constexpr double kPanelReach = 48;
    const bool nearTopOrBottom = std::min(top, bottom) <= kPanelReach;
    if (!nearTopOrBottom && std::min(left, right) < std::min(top, bottom))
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
