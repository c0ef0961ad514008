#include "shell/StatusIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <cmath>

namespace vesk::StatusIcon {

namespace {

// The tab, designed in a 34 x 26 box (y downward) and drawn into 20 x 16.
QPainterPath tabGlyphPath()
{
    const auto p = [](qreal x, qreal y) { return QPointF(x * kWidth / 34.0, y * kHeight / 26.0); };
    QPainterPath path;
    path.moveTo(p(2, 23.5));
    path.lineTo(p(3.8, 23.5));
    path.cubicTo(p(6.11966, 23.5), p(8, 21.6969342), p(8, 19.4726027));
    path.lineTo(p(8, 8.8287671));
    path.cubicTo(p(8, 5.3333890), p(10.95482, 2.5), p(14.6, 2.5));
    path.lineTo(p(19.4, 2.5));
    path.cubicTo(p(23.04518, 2.5), p(26, 5.3333890), p(26, 8.8287671));
    path.lineTo(p(26, 19.4726027));
    path.cubicTo(p(26, 21.6969342), p(27.88034, 23.5), p(30.2, 23.5));
    path.lineTo(p(32, 23.5));
    return path;
}

// The crescent, designed in an 18 x 18 box (y downward) and drawn into a 10-point
// square whose lower edge lies 3 points above the image's bottom.
QPainterPath moonPath()
{
    const qreal s = 10.0 / 18.0;
    const auto p = [s](qreal x, qreal y) { return QPointF(22.5 + x * s, (kHeight - 13.0) + y * s); };
    QPainterPath path;
    path.moveTo(p(0, 8.5066));
    path.cubicTo(p(0, 13.7497), p(4.25034, 18), p(9.4934, 18));
    path.cubicTo(p(13.2209, 18), p(16.4466, 15.8518), p(18, 12.7259));
    path.cubicTo(p(9.4934, 12.7259), p(5.27411, 8.5066), p(5.27411, 0));
    path.cubicTo(p(2.14821, 1.55344), p(0, 4.77915), p(0, 8.5066));
    path.closeSubpath();
    return path;
}

// A rectangle given with its lower-left corner in y-up image coordinates.
QRectF upRect(qreal x, qreal y, qreal w, qreal h) { return QRectF(x, kHeight - y - h, w, h); }

} // namespace

QColor haloFor(const QColor& ink)
{
    QColor halo = ink.lightnessF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    halo.setAlphaF(kHaloAlpha);
    return halo;
}

QImage draw(bool dimmed, bool bold, bool dot, bool moon, qreal devicePixelRatio, const QColor& color)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const qreal width = moon ? kMoonWidth : kWidth;
    const QSize pixels(static_cast<int>(std::ceil(width * dpr)), static_cast<int>(std::ceil(kHeight * dpr)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);

    QColor ink = color;
    ink.setAlphaF(1.0);
    const QColor halo = haloFor(ink);
    const qreal line = bold ? kBoldLine : kLine;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The halo first, a little wider than each line, then the ink over it.
    painter.setPen(QPen(halo, line + 2 * kHalo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tabGlyphPath());
    if (moon) {
        painter.setPen(QPen(halo, kMoonLine + 2 * kHalo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(moonPath());
    }
    painter.setPen(QPen(ink, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tabGlyphPath());
    if (moon) {
        painter.setPen(QPen(ink, kMoonLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(moonPath());
    }
    if (dot) {
        // Cut the outline free around the dot, then fill the dot over its own halo.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(upRect(13.8, 9.8, 6.9, 6.9));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The dot's halo is narrower, so the gap of the cut stays open.
        const qreal h = kHalo / 2;
        painter.setBrush(halo);
        painter.drawEllipse(upRect(15 - h, 11 - h, 4.5 + 2 * h, 4.5 + 2 * h));
        painter.setBrush(ink);
        painter.drawEllipse(upRect(15, 11, 4.5, 4.5));
    }
    painter.end();
    if (!dimmed)
        return image;

    // Dimmed: the whole drawing, halo and all, at a third of its strength.
    QImage faint(pixels, QImage::Format_ARGB32_Premultiplied);
    faint.setDevicePixelRatio(dpr);
    faint.fill(Qt::transparent);
    QPainter dim(&faint);
    dim.setOpacity(kDimAlpha);
    dim.drawImage(QPointF(0, 0), image);
    dim.end();
    return faint;
}

QString value(bool showsNoAccess, bool on, bool question, bool moon)
{
    QStringList parts;
    if (showsNoAccess)
        parts << QStringLiteral("Vesk can't see window names");
    else if (on)
        parts << QStringLiteral("Vesk is on");
    else
        parts << QStringLiteral("Paused");
    if (question)
        parts << QStringLiteral("Which thread is this?");
    if (moon)
        parts << QStringLiteral("Your day can rest whenever you are ready.");
    return parts.join(QStringLiteral(". "));
}

QString label(bool testCopy) { return testCopy ? QStringLiteral("Vesk test copy") : QStringLiteral("Vesk"); }

bool clickOnMoon(const QRect& geometry, const QPoint& cursor)
{
    if (!geometry.isValid() || geometry.isEmpty() || !geometry.contains(cursor))
        return false;
    const qreal scale = std::min(geometry.width() / kMoonWidth, geometry.height() / kHeight);
    const qreal left = geometry.x() + (geometry.width() - kMoonWidth * scale) / 2.0;
    // More than 21 points from the image's left edge: past the tab and its gap.
    return (cursor.x() - left) > (kWidth + 1.0) * scale;
}

} // namespace vesk::StatusIcon
