#pragma once

#include "platform/PowerClock.h"

#include <QByteArray>
#include <QString>

namespace vesk {

// The boot time from the kernel's statistics file (the "btime" line of /proc/stat).
// Linux keeps no time of the last wake from sleep, so wakeTime() is always empty.
class LinuxPowerClock final : public PowerClock {
public:
    explicit LinuxPowerClock(QString statPath = QStringLiteral("/proc/stat"));

    std::optional<QDateTime> wakeTime() const override { return std::nullopt; }
    std::optional<QDateTime> bootTime() const override;

    // The "btime" seconds of a statistics file's text, as a UTC time; nothing when the
    // line is missing or not a whole number.
    static std::optional<QDateTime> parseBootTime(const QByteArray& stat);

private:
    QString m_statPath;
};

} // namespace vesk
