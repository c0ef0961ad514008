#pragma once

#include "platform/RunningApp.h"

#include <QString>

#include <optional>

namespace vesk {

// The texts of an application's focused window, as the platform gives them (not trimmed).
struct WindowTexts {
    std::optional<QString> title;
    // The window's document, usually a file address; nothing when the window names none.
    std::optional<QString> document;

    bool operator==(const WindowTexts&) const = default;
};

// Reads the focused window of the front application. isTrusted() and
// setMessagingTimeout() are called on the main thread; focusedWindow() on the
// "tolm.accessibility" worker, one call at a time.
class FrontWindowSource {
public:
    virtual ~FrontWindowSource() = default;

    // Whether this process may read other applications' windows (the permission the
    // loop reports as `accessibility`). Cheap; called once a second on the main thread.
    virtual bool isTrusted() const = 0;

    // Bounds every later call to another application (seconds); set once at start.
    virtual void setMessagingTimeout(double seconds) = 0;

    // The focused window of `app`: title and document, each nothing when the window,
    // the value or a text is missing or the application does not answer in time.
    virtual WindowTexts focusedWindow(const RunningApp& app) = 0;

    // What focusedWindow() would answer, when that is known without asking anyone (the
    // window system already said it and nothing changed since), so that the loop need
    // not hand the read to the worker; nothing when only a read can tell. Main thread.
    virtual std::optional<WindowTexts> knownWindow(const RunningApp&) { return std::nullopt; }
};

} // namespace vesk
