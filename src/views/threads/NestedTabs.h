#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

namespace vesk {

// A decorative drawing: nine tab outlines nested inside each other, rising from the
// bottom edge, in a ramp from pale yellow inside to deep blue outside, with lines that
// grow thicker outwards. All geometry follows from the canvas size and the horizontal
// position of the common centre line (a fraction of the width).
class NestedTabs {
public:
    // One tab in design units: half-width, height above the bottom edge, line width.
    struct Tab {
        double halfWidth = 0;
        double height = 0;
        double lineWidth = 0;
    };
    // One tab as drawn on a canvas: its open outline and its pen.
    struct Stroke {
        QPainterPath path;
        QColor color;
        double lineWidth = 0;
        double halfWidth = 0;
        double top = 0;
        double radius = 0;
    };

    // The nine colours, innermost first.
    static const QList<QColor>& ramp();
    // The nine tabs in design units, innermost first.
    static const QList<Tab>& tabs();
    // Points per design unit on a canvas this high: the outermost stroke's upper edge
    // touches the top of the canvas. The width plays no part.
    static double scale(double height);
    static QList<Stroke> strokes(const QSizeF& size, double centre);
    // Strokes the tabs onto `painter` (no fill), innermost first.
    static void paint(QPainter& painter, const QSizeF& size, double centre);
};

} // namespace vesk
