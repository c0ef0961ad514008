#pragma once

#include <QDateTime>

#include <optional>

namespace vesk {

// When the computer last started and last woke from sleep, as the system reports them.
class PowerClock {
public:
    virtual ~PowerClock() = default;
    // The last wake from sleep; nothing when the system does not tell.
    virtual std::optional<QDateTime> wakeTime() const = 0;
    // The start of the running system; nothing when it cannot be read.
    virtual std::optional<QDateTime> bootTime() const = 0;
};

} // namespace vesk
