#include "views/threads/NestedTabs.h"

#include "shell/design/Design.h"

#include <QPainter>
#include <QPen>

namespace vesk {

namespace {

constexpr int kTabs = 9;
// The open ends reach this far below the bottom edge, so no line end shows.
constexpr double kBelow = 2;

} // namespace

const QList<QColor>& NestedTabs::ramp()
{
    static const QList<QColor> colours = [] {
        QList<QColor> out;
        for (const char* hex : {"#f7d08a", "#f5c27a", "#f4b57a", "#f2a878", "#d98f7e", "#a97f8c", "#6e6f95", "#3f5a8a",
                 "#2c4a78"})
            out.append(Design::fixedColor(QString::fromLatin1(hex)));
        return out;
    }();
    return colours;
}

const QList<NestedTabs::Tab>& NestedTabs::tabs()
{
    static const QList<Tab> all = [] {
        QList<Tab> out;
        double a = 34;
        double w = 7;
        for (int i = 0; i < kTabs; ++i) {
            out.append({a, 1.12 * a + 70, w});
            a = a + 0.5 * w + 7 + 0.65 * w;
            w = 1.24 * w;
        }
        return out;
    }();
    return all;
}

double NestedTabs::scale(double height)
{
    const Tab& outer = tabs().last();
    return height / (outer.height + outer.lineWidth / 2);
}

QList<NestedTabs::Stroke> NestedTabs::strokes(const QSizeF& size, double centre)
{
    const double h = size.height();
    const double s = scale(h);
    const double x = size.width() * centre;
    const double bottom = h + kBelow;
    QList<Stroke> out;
    for (qsizetype i = 0; i < tabs().size(); ++i) {
        const Tab& tab = tabs().at(i);
        Stroke stroke;
        const double a = tab.halfWidth * s;
        const double top = h - tab.height * s;
        const double r = a / 2;
        QPainterPath path;
        path.moveTo(x - a, bottom);
        path.lineTo(x - a, top + r);
        path.arcTo(QRectF(x - a, top, 2 * r, 2 * r), 180, -90);
        path.lineTo(x + a - r, top);
        path.arcTo(QRectF(x + a - 2 * r, top, 2 * r, 2 * r), 90, -90);
        path.lineTo(x + a, bottom);
        stroke.path = path;
        stroke.color = ramp().at(i);
        stroke.lineWidth = tab.lineWidth * s;
        stroke.halfWidth = a;
        stroke.top = top;
        stroke.radius = r;
        out.append(stroke);
    }
    return out;
}

void NestedTabs::paint(QPainter& painter, const QSizeF& size, double centre)
{
    if (size.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const Stroke& stroke : strokes(size, centre)) {
        QPen pen(stroke.color, stroke.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawPath(stroke.path);
    }
    painter.restore();
}

} // namespace vesk
