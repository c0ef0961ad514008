#include "shell/ScreenInfo.h"

#include "shell/PanelPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace vesk {

QtScreenInfo::QtScreenInfo(std::function<std::optional<DesktopPanels>()> readPanels)
    : m_readPanels(std::move(readPanels))
{
    for (QScreen* s : QGuiApplication::screens())
        follow(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        follow(s);
        announce();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &QtScreenInfo::announce);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &QtScreenInfo::announce);
}

void QtScreenInfo::follow(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &QtScreenInfo::announce);
    connect(screen, &QScreen::availableGeometryChanged, this, &QtScreenInfo::announce);
}

void QtScreenInfo::announce()
{
    // A new monitor or a new size moves panels too: they are read again.
    m_panels.reset();
    emit changed();
}

void QtScreenInfo::panelsChanged()
{
    announce();
}

QPointF QtScreenInfo::pointer() const
{
    return QCursor::pos();
}

QList<ScreenArea> QtScreenInfo::screens() const
{
    QList<ScreenArea> out;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRectF frame(s->geometry());
        const QRectF available(s->availableGeometry());
        if (available != frame || !m_readPanels) {
            out.append({frame, available});
            continue;
        }
        // Read once until the screens or the panels change: placing a card asks often.
        if (!m_panels)
            m_panels = m_readPanels();
        out.append({frame, placement::freeArea(frame, available, *m_panels, s->devicePixelRatio())});
    }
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
