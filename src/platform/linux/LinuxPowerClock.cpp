#include "platform/linux/LinuxPowerClock.h"

#include <QFile>

namespace vesk {

LinuxPowerClock::LinuxPowerClock(QString statPath)
    : m_statPath(std::move(statPath))
{
}

std::optional<QDateTime> LinuxPowerClock::bootTime() const
{
    QFile file(m_statPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file is generated on read and has no size; readAll reads it to the end.
    return parseBootTime(file.readAll());
}

std::optional<QDateTime> LinuxPowerClock::parseBootTime(const QByteArray& stat)
{
    for (const QByteArray& line : stat.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 2 || fields[0] != "btime")
            continue;
        bool ok = false;
        const qint64 seconds = fields[1].toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    }
    return std::nullopt;
}

} // namespace vesk
