/*
 * Paints a row of overlapping badges and tells the layout how much room the row takes. setBadges
 * stores the list, derives the implicit size and asks for a repaint; paint then walks the list
 * from left to right and gets each picture through image, which loads it once per source and pixel
 * size and keeps it in m_images. The order of painting matters, since each badge cuts into the one
 * before it.
 */
#include "views/threads/TabRings.h"

#include <QPainter>
#include <cmath>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickWindow>
#include <QUrl>

namespace vesk {

TabRings::TabRings(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    // The erasing needs a layer of its own that starts transparent.
    setFillColor(Qt::transparent);
    setOpaquePainting(false);
    setAntialiasing(true);
}

void TabRings::setBadges(const QVariantList& badges)
{
    if (badges == m_badges)
        return;
    m_badges = badges;
    // Each icon after the first adds 18 points, the cell less the overlap: three badges take 3 *
    // 24 - 2 * 6 = 60.
    setImplicitWidth(rowWidth(int(badges.size())));
    setImplicitHeight(badges.isEmpty() ? 0 : cell);
    emit badgesChanged();
    update();
}

void TabRings::setMarkColor(const QColor& color)
{
    if (color == m_markColor)
        return;
    m_markColor = color;
    // The markColor property shares this notify signal with badges.
    emit badgesChanged();
    update();
}

QImage TabRings::image(const QVariantMap& badge, int pixels)
{
    const QUrl source = badge.value(QStringLiteral("source")).toUrl();
    // The pixel size is part of the key, so a window with another pixel ratio gets a picture
    // scaled for it.
    const QString key = source.toString() + QLatin1Char('@') + QString::number(pixels);
    if (const auto it = m_images.constFind(key); it != m_images.constEnd())
        return *it;
    QImage img;
    if (source.isLocalFile()) {
        img.load(source.toLocalFile());
    } else if (source.scheme() == QLatin1String("image")) {
        QQmlEngine* engine = qmlEngine(this);
        auto* provider = engine ? dynamic_cast<QQuickImageProvider*>(engine->imageProvider(source.host())) : nullptr;
        if (provider) {
            QSize size;
            // The URL's path starts with a slash that is not part of the provider's id, so it is
            // dropped.
            img = provider->requestImage(source.path().mid(1), &size, QSize(pixels, pixels));
        }
    }
    if (!img.isNull())
        img = img.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A null image is stored too, so a source that gave nothing is not loaded again at this size.
    m_images.insert(key, img);
    return img;
}

void TabRings::paint(QPainter* painter)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const double y = (height() - cell) / 2;
    for (int i = 0; i < m_badges.size(); ++i) {
        const QVariantMap badgeInfo = m_badges.at(i).toMap();
        const double x = i * (cell - overlap);
        // Erase what the earlier icons drew under this one's square.
        QPainterPath square;
        square.addRoundedRect(QRectF(x, y, cell, cell), radius, radius);
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // This mode uses only the alpha of the fill, so black serves just as an opaque colour and
        // leaves no black behind.
        painter->fillPath(square, Qt::black);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRectF inner(x + (cell - badge) / 2, y + (cell - badge) / 2, badge, badge);
        const QString kind = badgeInfo.value(QStringLiteral("kind")).toString();
        if (kind == QLatin1String("mark")) {
            // No app: a quiet placeholder in the tertiary text colour.
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_markColor);
            painter->drawEllipse(inner.center(), badge * 0.22, badge * 0.22);
            continue;
        }
        // Rounded up so the picture is never smaller than its place on the screen: at a ratio of
        // 1.25 it is 25 pixels, at 1.33 it is 27.
        const QImage img = image(badgeInfo, int(std::ceil(badge * ratio)));
        if (img.isNull())
            continue;
        painter->setOpacity(kind == QLatin1String("generic") ? 0.6 : 1.0);
        painter->drawImage(inner, img);
        painter->setOpacity(1.0);
    }
}

} // namespace vesk
