#pragma once

#include <QDateTime>

#include <optional>
#include <utility>

namespace vesk {

// Time since the user's last keyboard or mouse input.
class IdleClock {
public:
    virtual ~IdleClock() = default;
    // Seconds since the last key press, pointer move, button press or scroll; 0 when
    // the platform cannot tell (the user then always counts as present).
    virtual double idleSeconds() const = 0;
};

// What an earlier idle answer says of the idle time now. Idle time grows no faster than
// the clock: after an answer of s seconds at t it is at most s + (now - t), so while
// that stays under a threshold the window system need not be asked whether it was
// reached. Without an answer, or with the clock set back, it may have been.
class IdleBound {
public:
    bool mayReach(const QDateTime& now, double seconds) const
    {
        if (!m_answer || now < m_answer->first)
            return true;
        return m_answer->second + m_answer->first.msecsTo(now) / 1000.0 >= seconds;
    }
    void note(const QDateTime& at, double idle) { m_answer = {at, idle}; }

private:
    std::optional<std::pair<QDateTime, double>> m_answer;
};

} // namespace vesk
