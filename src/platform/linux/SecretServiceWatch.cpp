#include "platform/linux/SecretServiceWatch.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>

namespace vesk {

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kPath = QStringLiteral("/org/freedesktop/secrets");
const QString kInterface = QStringLiteral("org.freedesktop.Secret.Service");

} // namespace

SecretServiceWatch::SecretServiceWatch(QObject* parent)
    : KeychainWatch(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    m_watching = true;
    for (const char* signal : {"CollectionChanged", "CollectionCreated", "CollectionDeleted"})
        m_watching = bus.connect(kService, kPath, kInterface, QString::fromLatin1(signal), this,
                                 SLOT(onCollection(QDBusObjectPath)))
                     && m_watching;
    m_service = new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_service, &QDBusServiceWatcher::serviceRegistered, this, &KeychainWatch::changed);
}

void SecretServiceWatch::onCollection(const QDBusObjectPath&)
{
    emit changed();
}

} // namespace vesk
