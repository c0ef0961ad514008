#include "shell/ScreenInfo.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace vesk {

QPointF QtScreenInfo::pointer() const
{
    return QCursor::pos();
}

QList<ScreenArea> QtScreenInfo::screens() const
{
    QList<ScreenArea> out;
    for (QScreen* s : QGuiApplication::screens())
        out.append({QRectF(s->geometry()), QRectF(s->availableGeometry())});
    return out;
}

std::optional<int> QtScreenInfo::mainScreen() const
{
    QScreen* primary = QGuiApplication::primaryScreen();
    const auto all = QGuiApplication::screens();
    const qsizetype i = all.indexOf(primary);
    if (i < 0)
        return std::nullopt;
    return int(i);
}

} // namespace vesk
