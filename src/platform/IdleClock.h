#pragma once

namespace vesk {

// Time since the user's last keyboard or mouse input.
class IdleClock {
public:
    virtual ~IdleClock() = default;
    // Seconds since the last key press, pointer move, button press or scroll; 0 when
    // the platform cannot tell (the user then always counts as present).
    virtual double idleSeconds() const = 0;
};

} // namespace vesk
