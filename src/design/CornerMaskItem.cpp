#include "design/CornerMaskItem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vesk {

CornerMaskItem::CornerMaskItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &CornerMaskItem::changed, this, [this] { update(); });
}

void CornerMaskItem::setColor(const QColor& c)
{
    if (c != m_color) {
        m_color = c;
        emit changed();
    }
}

void CornerMaskItem::setRadius(double r)
{
    if (!qFuzzyCompare(r, m_radius)) {
        m_radius = r;
        emit changed();
    }
}

void CornerMaskItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, width(), height());
    QPainterPath outside;
    outside.addRect(r);
    QPainterPath inside;
    inside.addRoundedRect(r, m_radius, m_radius);
    painter->fillPath(outside.subtracted(inside), m_color);
}

RimStrokeItem::RimStrokeItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &RimStrokeItem::changed, this, [this] { update(); });
}

void RimStrokeItem::setTopColor(const QColor& c)
{
    if (c != m_top) {
        m_top = c;
        emit changed();
    }
}

void RimStrokeItem::setBottomColor(const QColor& c)
{
    if (c != m_bottom) {
        m_bottom = c;
        emit changed();
    }
}

void RimStrokeItem::setRadius(double r)
{
    if (!qFuzzyCompare(r, m_radius)) {
        m_radius = r;
        emit changed();
    }
}

void RimStrokeItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The stroke lies wholly inside the shape: its centre line is half a point in.
    const QRectF r = QRectF(0, 0, width(), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(QPointF(0, 0), QPointF(0, height()));
    g.setColorAt(0, m_top);
    g.setColorAt(1, m_bottom);
    painter->setPen(QPen(QBrush(g), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(r, m_radius - 0.5, m_radius - 0.5);
}

} // namespace vesk
