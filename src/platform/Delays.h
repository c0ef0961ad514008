#pragma once

#include <QtGlobal>

#include <functional>

namespace vesk {

// Work run once on the main thread after a delay. Injected so that tests move a
// fake clock instead of waiting.
class Delays {
public:
    using Handle = quint64;
    virtual ~Delays() = default;
    // Runs `work` after `seconds`; the handle cancels it. Never 0.
    virtual Handle after(double seconds, std::function<void()> work) = 0;
    // Cancels pending work; unknown or finished handles are ignored.
    virtual void cancel(Handle handle) = 0;
};

} // namespace vesk
