#include "platform/linux/LogindWakeObserver.h"

#include <QDBusConnection>

namespace vesk {

LogindWakeObserver::LogindWakeObserver(QObject* parent)
    : WakeObserver(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        m_watching = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                 QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                 this, SLOT(onPrepareForSleep(bool)));
}

void LogindWakeObserver::onPrepareForSleep(bool goingToSleep)
{
    if (!goingToSleep)
        emit woke();
}

} // namespace vesk
