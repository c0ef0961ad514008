#include "views/setup/SetupThread.h"

#include "design/Design.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace vesk {

SetupThread::SetupThread(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &SetupThread::changed, this, [this] { update(); });
}

void SetupThread::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit changed();
}

void SetupThread::setLast(int last)
{
    if (last == m_last)
        return;
    m_last = last;
    emit changed();
}

void SetupThread::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit changed();
}

QString SetupThread::label(double progress, int last)
{
    const long long n = std::llround(progress) + 1; // halves away from zero
    return QStringLiteral("Step %1 of %2").arg(n).arg(qint64(last) + 1);
}

double SetupThread::position(int i, double width, int last)
{
    const double w = (width - 16) / std::max(last, 1);
    return 8 + w * i;
}

double SetupThread::dotRadius(double progress, int i)
{
    const double s = std::max(0.0, 1 - std::abs(progress - i));
    return 3.5 + 2.5 * s;
}

bool SetupThread::reached(double progress, int i) { return progress + 0.001 >= i; }

QPainterPath SetupThread::segment(int i, double width, double height, int last)
{
    const double y = height / 2;
    const double x0 = position(i, width, last);
    const double x1 = position(i + 1, width, last);
    QPainterPath path(QPointF(x0, y));
    path.quadTo(QPointF((x0 + x1) / 2, i % 2 == 0 ? y - 7 : y + 7), QPointF(x1, y));
    return path;
}

namespace {

// The first `fraction` of a path's length.
QPainterPath trimmed(const QPainterPath& path, double fraction)
{
    QPainterPath out(path.pointAtPercent(0));
    const int steps = 48;
    const int n = std::max(1, int(std::ceil(steps * fraction)));
    for (int k = 1; k <= n; ++k)
        out.lineTo(path.pointAtPercent(std::min(fraction, fraction * k / n)));
    return out;
}

} // namespace

void SetupThread::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const double W = width();
    const double H = height();
    const int segments = std::max(m_last, 1);
    const double y = H / 2;
    const auto ramp = [this](double t) { return Design::threadRampColor(t, m_dark); };

    for (int i = 0; i < m_last; ++i) {
        const QPainterPath path = segment(i, W, H, m_last);
        QPen base(m_hairline, 2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        base.setMiterLimit(10);
        painter->strokePath(path, base);
        const double f = std::clamp(m_progress - i, 0.0, 1.0);
        if (f > 0) {
            const double x0 = position(i, W, m_last);
            const double x1 = position(i + 1, W, m_last);
            QLinearGradient g(QPointF(x0, y), QPointF(x1, y));
            g.setColorAt(0, ramp(double(i) / segments));
            g.setColorAt(1, ramp(double(i + 1) / segments));
            QPen walked(QBrush(g), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
            walked.setMiterLimit(10);
            painter->strokePath(f >= 1 ? path : trimmed(path, f), walked);
        }
    }
    for (int i = 0; i <= m_last; ++i) {
        const double r = dotRadius(m_progress, i);
        const QPointF centre(position(i, W, m_last), y);
        if (reached(m_progress, i)) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(ramp(double(i) / segments));
        } else {
            painter->setPen(QPen(m_tertiary, 1.5));
            painter->setBrush(m_surface);
        }
        painter->drawEllipse(centre, r, r);
    }
}

} // namespace vesk
