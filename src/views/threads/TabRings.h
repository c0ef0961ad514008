#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QQuickPaintedItem>
#include <QVariantList>

namespace vesk {

// The overlapping app icons of a folded thread, drawn on one transparent layer: each
// icon first erases (destination-out) a 24-point rounded square, then draws its
// 20-point badge in the middle, so neighbours are parted by a transparent 2-point ring
// where they overlap. `badges` are the design system's badge descriptions
// ({kind: "app" | "generic" | "mark", source}), in order from left to right.
class TabRings : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariantList badges READ badges WRITE setBadges NOTIFY badgesChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY badgesChanged)
public:
    explicit TabRings(QQuickItem* parent = nullptr);

    static constexpr double cell = 24;
    static constexpr double badge = 20;
    static constexpr double overlap = 6;
    static constexpr double radius = 7;
    // Width of a row of n icons.
    static double rowWidth(int n) { return n <= 0 ? 0 : n * cell - (n - 1) * overlap; }

    QVariantList badges() const { return m_badges; }
    void setBadges(const QVariantList& badges);
    QColor markColor() const { return m_markColor; }
    void setMarkColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void badgesChanged();

private:
    QImage image(const QVariantMap& badge, int pixels);

    QVariantList m_badges;
    QColor m_markColor;
    QHash<QString, QImage> m_images;
};

} // namespace vesk
