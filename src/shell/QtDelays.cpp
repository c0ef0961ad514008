#include "shell/QtDelays.h"

#include <QTimer>

#include <cmath>

namespace vesk {

QtDelays::~QtDelays()
{
    qDeleteAll(m_timers);
}

Delays::Handle QtDelays::after(double seconds, std::function<void()> work)
{
    const Handle h = ++m_next;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, h, work = std::move(work)] {
        if (auto* t = m_timers.take(h))
            t->deleteLater();
        work();
    });
    m_timers.insert(h, timer);
    timer->start(int(std::lround(std::max(0.0, seconds) * 1000)));
    return h;
}

void QtDelays::cancel(Handle handle)
{
    if (auto* t = m_timers.take(handle)) {
        t->stop();
        t->deleteLater();
    }
}

} // namespace vesk
