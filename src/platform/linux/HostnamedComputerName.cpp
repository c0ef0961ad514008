#include "platform/linux/HostnamedComputerName.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QFile>

namespace vesk {

QString HostnamedComputerName::fromMachineInfo(const QByteArray& text)
{
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith("PRETTY_HOSTNAME="))
            continue;
        QByteArray value = line.mid(16);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (line.mid(16).startsWith('"'))
            value.replace("\\\"", "\"").replace("\\\\", "\\");
        return QString::fromUtf8(value).trimmed();
    }
    return {};
}

QString HostnamedComputerName::prettyName() const
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        QDBusInterface hostname(QStringLiteral("org.freedesktop.hostname1"), QStringLiteral("/org/freedesktop/hostname1"),
                                QStringLiteral("org.freedesktop.hostname1"), bus);
        if (hostname.isValid()) {
            const QString name = hostname.property("PrettyHostname").toString().trimmed();
            if (!name.isEmpty())
                return name;
        }
    }
    QFile info(QStringLiteral("/etc/machine-info"));
    if (info.open(QIODevice::ReadOnly))
        return fromMachineInfo(info.read(65536));
    return {};
}

} // namespace vesk
