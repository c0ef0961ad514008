/*
 * Paints the whole window in one colour and leaves it to the mask to cut the ring.
 */
#include "views/setup/TeachRing.h"

#include <QPainter>
#include <QRegion>

namespace vesk {

TeachRing::TeachRing()
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
             | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
}

void TeachRing::surround(const QRectF& element, const QColor& colour)
{
    m_colour = colour;
    const QRect outer = element.adjusted(-kOutside, -kOutside, kOutside, kOutside).toAlignedRect();
    setGeometry(outer);
    const QRect local(QPoint(0, 0), outer.size());
    // An element of 100 by 40 gives a window of 106 by 46 and a hole of 102 by 42, one pixel clear
    // of the element.
    setMask(QRegion(local).subtracted(QRegion(local.adjusted(kBorder, kBorder, -kBorder, -kBorder))));
    update();
}

void TeachRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), m_colour);
}

} // namespace vesk
