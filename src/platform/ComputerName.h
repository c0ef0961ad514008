#pragma once

#include <QString>

namespace vesk {

// The computer's user-visible name.
class ComputerName {
public:
    virtual ~ComputerName() = default;
    // The name the user gave the computer, or the empty text when it has none.
    virtual QString prettyName() const = 0;
};

} // namespace vesk
