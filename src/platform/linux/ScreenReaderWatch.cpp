#include "platform/linux/ScreenReaderWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QPointer>

namespace vesk {

namespace {

std::optional<QString> procName(quint32 pid)
{
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll()).trimmed();
}

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kBusInterface = QStringLiteral("org.freedesktop.DBus");

} // namespace

QString ScreenReaderWatch::accessibilityBusAddress()
{
    auto session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return {};
    const auto call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = session.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().toString();
}

bool ScreenReaderWatch::isScreenReader(const QString& processName)
{
    // Orca names its process "orca" (and finds its own running copies by that name).
    return processName == QLatin1String("orca");
}

ScreenReaderWatch::ScreenReaderWatch(ProcessName processName, QObject* parent)
    : QObject(parent)
    , m_processName(std::move(processName))
{
}

ScreenReaderWatch::ScreenReaderWatch(const QString& address, QObject* parent)
    : QObject(parent)
    , m_processName(procName)
{
    if (address.isEmpty())
        return;
    static int serial = 0;
    m_connectionName = QStringLiteral("vesk-screen-reader-watch-%1").arg(++serial);
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
        return;
    }
    m_bus = bus;
    bus.connect(kBusService, kBusPath, kBusInterface, QStringLiteral("NameOwnerChanged"), this,
        SLOT(onNameOwnerChanged(QString, QString, QString)));
    // The clients already there.
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface, QStringLiteral("ListNames"))),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError())
            return;
        for (const QString& name : reply.value())
            if (name.startsWith(QLatin1Char(':')))
                askProcess(name);
    });
}

ScreenReaderWatch::~ScreenReaderWatch()
{
    if (m_bus)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

void ScreenReaderWatch::onNameOwnerChanged(const QString& name, const QString&, const QString& newOwner)
{
    if (!name.startsWith(QLatin1Char(':')))
        return;
    if (newOwner.isEmpty())
        connectionGone(name);
    else
        askProcess(name);
}

void ScreenReaderWatch::askProcess(const QString& busName)
{
    if (!m_bus)
        return;
    auto call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface,
        QStringLiteral("GetConnectionUnixProcessID"));
    call << busName;
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, busName](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<quint32> reply = *w;
        if (!reply.isError())
            connectionCame(busName, reply.value());
    });
}

void ScreenReaderWatch::connectionCame(const QString& busName, quint32 pid)
{
    const auto name = m_processName(pid);
    if (!name || !isScreenReader(*name))
        return;
    const bool was = running();
    m_readers.insert(busName, true);
    if (!was)
        emit runningChanged(true);
}

void ScreenReaderWatch::connectionGone(const QString& busName)
{
    if (!m_readers.remove(busName))
        return;
    if (!running())
        emit runningChanged(false);
}

} // namespace vesk
