#include "platform/linux/HostnamedComputerName.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QFile>

#include <memory>

namespace vesk {

namespace {

// The fallback names a system gives itself when nobody named it.
bool isPlaceholder(const QString& name)
{
    return name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("localhost.localdomain"), Qt::CaseInsensitive) == 0;
}

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(65536);
}

} // namespace

HostnamedComputerName::HostnamedComputerName(Sources sources)
    : m_sources(std::move(sources))
{
}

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

QString HostnamedComputerName::fromHostnameFile(const QByteArray& text)
{
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        return isPlaceholder(line) ? QString() : line;
    }
    return {};
}

QString HostnamedComputerName::prettyName() const
{
    std::unique_ptr<QDBusInterface> hostnamed;
    if (m_sources.systemBus) {
        QDBusConnection bus = QDBusConnection::systemBus();
        if (bus.isConnected()) {
            hostnamed = std::make_unique<QDBusInterface>(
                QStringLiteral("org.freedesktop.hostname1"), QStringLiteral("/org/freedesktop/hostname1"),
                QStringLiteral("org.freedesktop.hostname1"), bus);
            if (!hostnamed->isValid())
                hostnamed.reset();
        }
    }
    const QString folder = m_sources.etcFolder + QLatin1Char('/');

    if (hostnamed) {
        const QString name = hostnamed->property("PrettyHostname").toString().trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (QString name = fromMachineInfo(readSmallFile(folder + QStringLiteral("machine-info"))); !name.isEmpty())
        return name;
    // Most machines were never given a pretty name; the host name they were set up
    // with still tells the user's computers apart.
    if (hostnamed) {
        const QString name = hostnamed->property("StaticHostname").toString().trimmed();
        if (!name.isEmpty() && !isPlaceholder(name))
            return name;
    }
    return fromHostnameFile(readSmallFile(folder + QStringLiteral("hostname")));
}

} // namespace vesk
