#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace vesk {

// Paints what lies outside a rounded rectangle of the item's size in one colour, so
// content under it looks clipped to the rounded corners on a plate of that colour.
class CornerMaskItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
public:
    explicit CornerMaskItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    double radius() const { return m_radius; }
    void setRadius(double r);

signals:
    void changed();

private:
    QColor m_color;
    double m_radius = 8;
};

// A 1-point line just inside the edge of a rounded rectangle, coloured by a vertical
// gradient from `topColor` to `bottomColor`.
class RimStrokeItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY changed)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
public:
    explicit RimStrokeItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    QColor topColor() const { return m_top; }
    void setTopColor(const QColor& c);
    QColor bottomColor() const { return m_bottom; }
    void setBottomColor(const QColor& c);
    double radius() const { return m_radius; }
    void setRadius(double r);

signals:
    void changed();

private:
    QColor m_top;
    QColor m_bottom;
    double m_radius = 8;
};

} // namespace vesk
