/*
 * Turns an image id into pixels: the part before the question mark picks a drawing routine, the
 * part after it carries colour and shadow sizes. The drawing routines are static and share no
 * state, so each image depends on its arguments alone, plus the artwork file for an icon. For the
 * shadow, margin, edge and blur reach all derive from the same blur radius and must change
 * together.
 */
#include "design/DesignImageProvider.h"

#include "design/Icon.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk {

namespace {

QColor colorFromQuery(const QUrlQuery& q)
{
    // The hash sign goes in front of the digits because a bare one in a URL would start the
    // fragment. A missing or malformed value leaves an invalid colour, which becomes opaque black.
    QColor c(QLatin1Char('#') + q.queryItemValue(QStringLiteral("c")));
    return c.isValid() ? c : QColor(Qt::black);
}

// Blurs an 8-bit mask in place with a separable Gaussian.
void gaussianBlur(std::vector<float>& mask, int w, int h, double sigma)
{
    // The kernel divides by sigma, so a zero blur leaves the mask sharp.
    if (sigma <= 0)
        return;
    const int r = int(std::ceil(sigma * 3));
    std::vector<float> kernel(2 * r + 1);
    float sum = 0;
    for (int i = -r; i <= r; ++i) {
        kernel[i + r] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[i + r];
    }
    // Weights that sum to 1 keep the inside of a large plate at full strength.
    for (float& k : kernel)
        k /= sum;
    // The horizontal pass writes to a second buffer, since each pixel still needs its neighbours'
    // unblurred values. Samples outside the mask count as zero.
    std::vector<float> tmp(mask.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -r; i <= r; ++i) {
                const int xx = x + i;
                if (xx >= 0 && xx < w)
                    acc += mask[y * w + xx] * kernel[i + r];
            }
            tmp[y * w + x] = acc;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -r; i <= r; ++i) {
                const int yy = y + i;
                if (yy >= 0 && yy < h)
                    acc += tmp[yy * w + x] * kernel[i + r];
            }
            mask[y * w + x] = acc;
        }
}

} // namespace

DesignImageProvider::DesignImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage DesignImageProvider::icon(const QString& rawValue, const QColor& color, int side)
{
    const auto which = icons::fromRawValue(rawValue);
    if (!which || side <= 0)
        return {};
    QSvgRenderer renderer(icons::resourcePath(*which));
    if (!renderer.isValid())
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fit the artwork into the square without distorting it.
    QSizeF art = renderer.defaultSize();
    // Artwork without a size of its own fills the whole square. Otherwise 20 x 10 artwork at side
    // 24 becomes 24 x 12, drawn 6 pixels down.
    if (art.isEmpty())
        art = QSizeF(side, side);
    art.scale(side, side, Qt::KeepAspectRatio);
    renderer.render(&p, QRectF((side - art.width()) / 2, (side - art.height()) / 2, art.width(), art.height()));
    // Template image: keep the shape, take the colour of the role.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn scales the colour by the alpha already drawn, so clear pixels stay clear and smooth
    // edges stay smooth.
    p.fillRect(image.rect(), color);
    return image;
}

int DesignImageProvider::shadowMargin(double blur)
{
    // The blur kernel reaches three standard deviations of blur / 2, which is blur * 1.5. The
    // extra pixel keeps the outermost ring fully transparent.
    return int(std::ceil(blur * 1.5)) + 1;
}

int DesignImageProvider::shadowEdge(double radius, double blur)
{
    // Half the plate must reach past the blur, or the stretched middle would be pale.
    const int m = shadowMargin(blur);
    return m + std::max(int(std::ceil(radius)), m);
}

QImage DesignImageProvider::shadow(double radius, double blur, const QColor& color)
{
    const int m = shadowMargin(blur);
    // The two extra pixels are the middle strip that a nine-patch stretches. With radius 8 and
    // blur 10 the margin is 16 and the edge 32, so the core is 34 and the side 66: 32 + 2 + 32.
    const int core = (shadowEdge(radius, blur) - m) * 2 + 2;
    const int side = core + 2 * m;
    QImage shape(side, side, QImage::Format_Alpha8);
    shape.fill(0);
    {
        // The block ends the painter before the pixels are read back.
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(m, m, core, core), radius, radius);
        p.fillPath(path, Qt::black);
    }
    // The mask is packed without gaps, while image rows may be padded, so the copy goes through
    // scan lines.
    std::vector<float> mask(size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            mask[size_t(y) * side + x] = shape.constScanLine(y)[x] / 255.0f;
    gaussianBlur(mask, side, side, blur / 2);
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    const float a = color.alphaF();
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const float alpha = std::clamp(mask[size_t(y) * side + x] * a, 0.0f, 1.0f);
            // The format stores premultiplied colour, so the channels must be scaled by the final
            // alpha.
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(std::lround(alpha * 255))));
        }
    }
    return out;
}

QImage DesignImageProvider::genericApp(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    QPainterPath plate;
    plate.addRoundedRect(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84), s * 0.2, s * 0.2);
    p.fillPath(plate, QColor(0x8a, 0x94, 0xa6));
    // The stroke scales with the side but never gets thinner than one pixel.
    p.setPen(QPen(Qt::white, std::max(1.0, s * 0.06), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.32, s * 0.68), QPointF(s * 0.5, s * 0.3));
    p.drawLine(QPointF(s * 0.68, s * 0.68), QPointF(s * 0.5, s * 0.3));
    p.drawLine(QPointF(s * 0.38, s * 0.56), QPointF(s * 0.62, s * 0.56));
    return image;
}

QImage DesignImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const qsizetype q = id.indexOf(QLatin1Char('?'));
    const QString path = q < 0 ? id : id.left(q);
    const QUrlQuery query(q < 0 ? QString() : id.mid(q + 1));
    QImage image;
    // The larger requested dimension sets the square's side; with neither positive, the default
    // for that image applies. The shadow ignores the request, as its size follows from radius and
    // blur.
    const int requested = std::max(requestedSize.width(), requestedSize.height());
    if (path.startsWith(QLatin1String("icon/"))) {
        image = icon(path.mid(5), colorFromQuery(query), requested > 0 ? requested : 24);
    } else if (path == QLatin1String("shadow")) {
        image = shadow(query.queryItemValue(QStringLiteral("r")).toDouble(),
            query.queryItemValue(QStringLiteral("b")).toDouble(), colorFromQuery(query));
    } else if (path == QLatin1String("generic-app")) {
        image = genericApp(requested > 0 ? requested : 64);
    }
    // The caller may pass no size pointer. An unknown path reports 0 x 0 with a null image.
    if (size)
        *size = image.size();
    return image;
}

} // namespace vesk
