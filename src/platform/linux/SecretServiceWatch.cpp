#include "platform/linux/SecretServiceWatch.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>

namespace vesk {

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kPath = QStringLiteral("/org/freedesktop/secrets");
const QString kInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kCollection = QStringLiteral("org.freedesktop.Secret.Collection");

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
    // An item made, changed or removed in any collection: a write or a removal that the
    // keyring finished after its caller stopped waiting shows this way.
    for (const char* signal : {"ItemCreated", "ItemChanged", "ItemDeleted"})
        m_watching = bus.connect(kService, QString(), kCollection, QString::fromLatin1(signal), this,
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
