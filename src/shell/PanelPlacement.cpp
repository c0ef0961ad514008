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

double keepInside(double x, double width, const QRectF& v)
{
    x = std::max(x, v.left() + 8);
    return std::min(x, v.right() - width - 8);
}

} // namespace

QRectF cardFrame(const QRectF& v, const CardAnchor& anchor, QSizeF fitting, QSizeF current, double requestedWidth)
{
    QSizeF size = fitting;
    if (size.width() < 10)
        size = current;
    if (size.width() < 10)
        size = QSizeF(requestedWidth, 300);
    size.setHeight(std::min(size.height(), v.height() - 20));

    double x = 0;
    double top = 0;
    switch (anchor.kind) {
    case CardAnchor::Kind::below:
        x = anchor.rect.center().x() - size.width() / 2;
        // A panel at the bottom of the screen holds its tray there: the card opens
        // above the icon instead of off the screen.
        if (anchor.rect.center().y() > v.center().y())
            top = anchor.rect.top() - 6 - size.height();
        else
            top = anchor.rect.bottom() + 6;
        break;
    case CardAnchor::Kind::topCenter:
        x = v.center().x() - size.width() / 2;
        top = v.top() + 10;
        break;
    case CardAnchor::Kind::topRight:
        x = v.right() - size.width() - 14;
        top = v.top() + 10;
        break;
    }
    return QRectF(QPointF(keepInside(x, size.width(), v), top), size);
}

QRectF toastFrame(const QRectF& v, const std::optional<QRectF>& anchor, QSizeF size)
{
    const double centre = anchor ? anchor->center().x() : v.right() - size.width() / 2 - 14;
    const double x = keepInside(centre - size.width() / 2, size.width(), v);
    const double top = anchor ? anchor->bottom() : v.top();
    return QRectF(QPointF(x, top + 6), size);
}

} // namespace vesk::placement
