/*
 * Strokes a path from ThreadShape over the item's whole rectangle. A setter ignores a value equal
 * to the one held; otherwise it stores it and emits changed(), which the constructor connects to
 * update(). The repaint then builds brush, pen and path afresh from the members.
 */
#include "design/ThreadMarkItem.h"

#include "design/ThreadShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace vesk {

ThreadMarkItem::ThreadMarkItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &ThreadMarkItem::changed, this, [this] { update(); });
}

void ThreadMarkItem::setColor(const QColor& c)
{
    if (c == m_color)
        return;
    m_color = c;
    emit changed();
}

void ThreadMarkItem::setGradient(const QVariantList& stops)
{
    if (stops == m_gradient)
        return;
    m_gradient = stops;
    emit changed();
}

void ThreadMarkItem::setLineWidth(double w)
{
    if (qFuzzyCompare(w, m_lineWidth))
        return;
    m_lineWidth = w;
    emit changed();
}

void ThreadMarkItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, width(), height());
    QBrush brush;
    // An invalid or fully transparent colour selects the gradient, so clearing `color` brings the
    // ramp back.
    if (m_color.isValid() && m_color.alpha() > 0) {
        brush = QBrush(m_color);
    } else {
        QLinearGradient g(r.topLeft(), r.topRight());
        const qsizetype n = m_gradient.size();
        // Spreads the stops evenly: three land at 0, 0.5 and 1. A lone stop goes to 0, as n - 1
        // would divide by zero.
        for (qsizetype i = 0; i < n; ++i)
            g.setColorAt(n == 1 ? 0 : double(i) / double(n - 1), m_gradient[i].value<QColor>());
        brush = QBrush(g);
    }
    QPen pen(brush, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(ThreadShape::markPath(r, m_lineWidth));
}

} // namespace vesk
