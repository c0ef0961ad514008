#include "design/KeyGlyphItem.h"

#include <QPainter>
#include <QPen>

namespace vesk {

KeyGlyphItem::KeyGlyphItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &KeyGlyphItem::textChanged, this, [this] { update(); });
    connect(this, &KeyGlyphItem::colorChanged, this, [this] { update(); });
}

void KeyGlyphItem::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void KeyGlyphItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

std::optional<QPainterPath> KeyGlyphItem::glyphPath(const QString& label, const QRectF& box)
{
    // Designed in a 12 x 12 box, y downward.
    const auto p = [&box](double x, double y) {
        return QPointF(box.x() + box.width() * x / 12.0, box.y() + box.height() * y / 12.0);
    };
    QPainterPath path;
    if (label == QStringLiteral("\u21B5")) { // return: down from the top right, then left
        path.moveTo(p(10, 2));
        path.lineTo(p(10, 7.5));
        path.lineTo(p(2, 7.5));
        path.moveTo(p(4.75, 4.75));
        path.lineTo(p(2, 7.5));
        path.lineTo(p(4.75, 10.25));
    } else if (label == QStringLiteral("\u2190") || label == QStringLiteral("\u2192")) {
        const bool left = label == QStringLiteral("\u2190");
        const double tip = left ? 2 : 10;
        const double back = left ? 5.5 : 6.5;
        path.moveTo(p(left ? 10 : 2, 6));
        path.lineTo(p(tip, 6));
        path.moveTo(p(back, 2.5));
        path.lineTo(p(tip, 6));
        path.lineTo(p(back, 9.5));
    } else if (label == QStringLiteral("\u2191") || label == QStringLiteral("\u2193")) {
        const bool up = label == QStringLiteral("\u2191");
        const double tip = up ? 2 : 10;
        const double back = up ? 5.5 : 6.5;
        path.moveTo(p(6, up ? 10 : 2));
        path.lineTo(p(6, tip));
        path.moveTo(p(2.5, back));
        path.lineTo(p(6, tip));
        path.lineTo(p(9.5, back));
    } else {
        return std::nullopt;
    }
    return path;
}

void KeyGlyphItem::paint(QPainter* painter)
{
    const auto path = glyphPath(m_text, QRectF(0, 0, width(), height()));
    if (!path)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(*path);
}

} // namespace vesk
