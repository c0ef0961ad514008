#pragma once

namespace vesk {

// Starting the program when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    // Whether the program is set to start at login.
    virtual bool isEnabled() const = 0;
    // Sets it up (true) or removes it (false); false when that failed.
    virtual bool setEnabled(bool enabled) = 0;
};

} // namespace vesk
