#include "views/threads/NestedTabsItem.h"

#include "views/threads/NestedTabs.h"

#include <QPainter>

namespace vesk {

NestedTabsItem::NestedTabsItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(false);
    setAntialiasing(true);
    // Every size change redraws from the new size.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void NestedTabsItem::setCentre(double centre)
{
    if (qFuzzyCompare(m_centre, centre))
        return;
    m_centre = centre;
    emit centreChanged();
    update();
}

void NestedTabsItem::paint(QPainter* painter)
{
    NestedTabs::paint(*painter, QSizeF(width(), height()), m_centre);
}

} // namespace vesk
