#pragma once

#include <cstdint>

namespace vesk {

// The user's own presses of keys and buttons, anywhere on the desktop, counted in the
// order the window system reports them with everything else the program hears. A card
// that loses the keyboard asks it whether the user moved on (pressed something that did
// not go to the card) or whether the window manager moved the keyboard by itself (when
// a window went, it hands the keyboard on as it likes). Hearing every press wakes the
// program at each key the user types elsewhere, so it hears them only while someone
// listens. Main thread.
class UserPresses {
public:
    virtual ~UserPresses() = default;
    // Whether the desktop tells this program of the presses made in other programs'
    // windows. When it does not, a loss of the keyboard cannot be told apart.
    virtual bool hears() const = 0;
    // Starts hearing the presses, for as many listeners as called it and not yet
    // `stopListening`.
    virtual void listen() = 0;
    virtual void stopListening() = 0;
    // The presses heard so far (scroll wheel steps are not presses).
    virtual std::uint64_t count() const = 0;
};

} // namespace vesk
