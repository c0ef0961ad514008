#pragma once

#include <QQuickPaintedItem>

namespace vesk {

// The nested tabs drawing as a QML item (NestedTabs): it fills the size it is given and
// is hidden from assistive tools.
class NestedTabsItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double centre READ centre WRITE setCentre NOTIFY centreChanged)

public:
    explicit NestedTabsItem(QQuickItem* parent = nullptr);

    double centre() const { return m_centre; }
    void setCentre(double centre);
    void paint(QPainter* painter) override;

signals:
    void centreChanged();

private:
    double m_centre = 0.5;
};

} // namespace vesk
