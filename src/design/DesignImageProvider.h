#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>

namespace vesk {

// Images of the design system, drawn in C++ so they look the same with every scene
// graph back end:
//   icon/<asset>?c=<aarrggbb>        an icon tinted in one colour
//   shadow?r=<radius>&b=<blur>&c=..  a soft shadow of a rounded rectangle, as a nine-patch
//   generic-app                      the icon shown for an application without its own
class DesignImageProvider final : public QQuickImageProvider {
public:
    DesignImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The icon's artwork filled with `color`, `side` pixels square; null for an unknown asset.
    static QImage icon(const QString& rawValue, const QColor& color, int side);
    // The shadow nine-patch: a rounded rectangle of the corner radius, blurred by a
    // Gaussian whose standard deviation is half the blur radius, with a transparent
    // border of shadowMargin(blur) around it.
    static QImage shadow(double radius, double blur, const QColor& color);
    static int shadowMargin(double blur);
    // The nine-patch border: the margin plus half the plate, which covers the corner
    // radius and the blur.
    static int shadowEdge(double radius, double blur);
    static QImage genericApp(int side);
};

} // namespace vesk
