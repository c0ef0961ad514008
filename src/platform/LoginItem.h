#pragma once

namespace vesk {

// Starting the program when the user logs in.
class LoginItem {
public:
    enum class Status {
        enabled,       // set up and switched on
        switchedOff,   // set up, but the user switched it off in the desktop's own settings
        notRegistered, // not set up at all
    };

    virtual ~LoginItem() = default;
    virtual Status status() const = 0;
    // Whether the program is set to start at login.
    bool isEnabled() const { return status() == Status::enabled; }
    // Sets it up (true) or removes it (false); false when that failed.
    virtual bool setEnabled(bool enabled) = 0;
};

} // namespace vesk
