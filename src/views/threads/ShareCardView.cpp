#include "views/threads/ShareCardView.h"

#include "model/FileHelpers.h"
#include "platform/Opener.h"
#include "design/Design.h"
#include "design/FontSet.h"
#include "views/threads/NestedTabs.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace vesk {

namespace {

constexpr double kPadding = 40;
constexpr double kSpacing = 28;
constexpr double kCellWidth = 190;
constexpr double kCellGap = 24;
constexpr double kLineWidth = 560;
constexpr double kTabsHeight = 150;
constexpr double kTabsCentre = 0.86;
// 72 dots per inch: one point of a font is one unit of the card.
constexpr int kDotsPerMeter = 2835;

QFont font(const QString& family, double points, QFont::Weight weight, double tracking = 0)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setWeight(weight);
    if (tracking != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    f.setKerning(true);
    return f;
}

// The width of the widest digit of the font.
double digitCell(const QFontMetricsF& fm)
{
    double cell = 0;
    for (char c = '0'; c <= '9'; ++c)
        cell = std::max(cell, fm.horizontalAdvance(QChar::fromLatin1(c)));
    return cell;
}

// Draws a number with every digit in a box of the same width, so numbers of the same
// length line up whatever their digits. A number wider than `width` is drawn smaller on
// the same baseline, so it stays in its cell and the labels stay in line. Returns the
// height of the full-size figures.
double drawFigures(QPainter& p, const QFont& f, const QString& digits, QPointF topLeft, double width)
{
    const QFontMetricsF full(f, p.device());
    QFont used = f;
    double cell = digitCell(full);
    if (!digits.isEmpty() && cell * double(digits.size()) > width) {
        used.setPointSizeF(f.pointSizeF() * width / (cell * double(digits.size())));
        cell = digitCell(QFontMetricsF(used, p.device()));
    }
    const QFontMetricsF fm(used, p.device());
    p.setFont(used);
    double x = topLeft.x();
    for (const QChar c : digits) {
        const double advance = fm.horizontalAdvance(c);
        p.drawText(QPointF(x + (cell - advance) / 2, topLeft.y() + full.ascent()), QString(c));
        x += cell;
    }
    return full.height();
}

// Draws a text wrapped to `width` from `topLeft`; returns the height it takes.
double drawWrapped(QPainter& p, const QFont& f, const QString& text, QPointF topLeft, double width)
{
    p.setFont(f);
    const QRectF box(topLeft, QSizeF(width, 10000));
    const QRectF used = p.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return used.height();
}

} // namespace

ShareCardView::ShareCardView(History::Month month)
    : m_month(std::move(month))
{
}

QImage ShareCardView::render() const
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QPainter p;
    if (!p.begin(&image))
        return {};
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    paint(p);
    p.end();
    return image;
}

void ShareCardView::paint(QPainter& p) const
{
    QPaintDevice* device = p.device();
    const double w = size.width();
    const double h = size.height();
    p.fillRect(QRectF(0, 0, w, h), Design::fixedColor(u"#16263f"));
    p.save();
    p.translate(0, h - kTabsHeight);
    NestedTabs::paint(p, QSizeF(w, kTabsHeight), kTabsCentre);
    p.restore();

    const Design::FontSet& fonts = Design::currentFontSet();
    const double heroTracking = Design::tracking(Design::Size::hero);
    const QColor slate = Design::fixedColor(u"#aab5c6");
    const QColor paper = Design::fixedColor(u"#edf0f5");

    // The header: the name at the leading edge, the month's name at the trailing edge,
    // both centred on one line.
    const QFont nameFont = font(fonts.display, 36.4, QFont::Bold, heroTracking);
    const QFont monthFont = font(fonts.text, 15, QFont::Normal);
    const QFontMetricsF nameMetrics(nameFont, device);
    const QFontMetricsF monthMetrics(monthFont, device);
    const double headerHeight = std::max(nameMetrics.height(), monthMetrics.height());
    double y = kPadding;
    p.setFont(nameFont);
    p.setPen(Design::fixedColor(u"#f2a878"));
    p.drawText(QPointF(kPadding, y + (headerHeight - nameMetrics.height()) / 2 + nameMetrics.ascent()),
        QStringLiteral("vesk"));
    p.setFont(monthFont);
    p.setPen(slate);
    p.drawText(QPointF(w - kPadding - monthMetrics.horizontalAdvance(m_month.name),
                   y + (headerHeight - monthMetrics.height()) / 2 + monthMetrics.ascent()),
        m_month.name);
    y += headerHeight + kSpacing;

    // The four numbers, each over its label; the labels never change with the value.
    const struct {
        qint64 value;
        const char* label;
    } cells[] = {
        {m_month.places, "tabs remembered"},
        {m_month.pickUps, "picked up where you left off"},
        {m_month.threadsClosed, "threads closed"},
        {m_month.eveningsClosed, "days closed"},
    };
    const QFont figureFont = font(fonts.display, 52, QFont::DemiBold);
    const QFont labelFont = font(fonts.text, 15, QFont::Normal);
    double rowHeight = 0;
    double x = kPadding;
    for (const auto& cell : cells) {
        p.setPen(paper);
        const double figures = drawFigures(p, figureFont, QString::number(cell.value), QPointF(x, y), kCellWidth);
        p.setPen(slate);
        const double label = drawWrapped(p, labelFont, QString::fromLatin1(cell.label), QPointF(x, y + figures + 4),
            kCellWidth);
        rowHeight = std::max(rowHeight, figures + 4 + label);
        x += kCellWidth + kCellGap;
    }
    y += rowHeight + kSpacing;

    p.setPen(paper);
    drawWrapped(p, font(fonts.display, 26, QFont::DemiBold, heroTracking),
        QStringLiteral("Work however you work. Vesk keeps the thread."), QPointF(kPadding, y), kLineWidth);
}

QString ShareCardView::fileName(const History::Month& month)
{
    return QStringLiteral("Vesk ") + month.name + QStringLiteral(".png");
}

QString ShareCardView::desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

ShareCardView::Outcome ShareCardView::writePicture(const History::Month& month, const QString& folder)
{
    Outcome out;
    out.path = QDir(folder).filePath(fileName(month));
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        out.error = QStringLiteral("cannot make the folder %1").arg(folder);
        return out;
    }
    const QImage image = ShareCardView(month).render();
    if (image.isNull()) {
        out.error = QStringLiteral("cannot draw the picture");
        return out;
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty()) {
        out.error = QStringLiteral("cannot encode the picture");
        return out;
    }
    // The new picture replaces the old one only once it is complete, so a failed write
    // never leaves a cut picture behind.
    QSaveFile file(out.path);
    if (!file.open(QIODevice::WriteOnly)) {
        out.error = QStringLiteral("cannot write %1: %2").arg(out.path, file.errorString());
        return out;
    }
    if (file.write(png) != png.size()) {
        out.error = QStringLiteral("cannot write %1: %2").arg(out.path, file.errorString());
        file.cancelWriting();
        return out;
    }
    if (!file.commit()) {
        out.error = QStringLiteral("cannot write %1: %2").arg(out.path, file.errorString());
        return out;
    }
    out.ok = true;
    return out;
}

ShareCardView::Outcome ShareCardView::share(const History::Month& month, const QString& folder, Opener& opener,
    Runtime& runtime)
{
    Outcome out = writePicture(month, folder);
    if (!out.ok) {
        debugLog(runtime, QStringLiteral("share picture not made: ") + out.error);
        return out;
    }
    opener.revealFile(out.path);
    return out;
}

} // namespace vesk
