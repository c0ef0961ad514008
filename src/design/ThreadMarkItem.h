#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace vesk {

// Strokes the thread shape across the item: in `color` when one is set, else with
// the thread ramp from the leading to the trailing edge.
class ThreadMarkItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QVariantList gradient READ gradient WRITE setGradient NOTIFY changed)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
public:
    explicit ThreadMarkItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    QVariantList gradient() const { return m_gradient; }
    void setGradient(const QVariantList& stops);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double w);

signals:
    void changed();

private:
    QColor m_color;
    QVariantList m_gradient;
    double m_lineWidth = 2.2;
};

} // namespace vesk
