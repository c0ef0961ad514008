#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// One top-level window of a running application.
struct AppWindow {
    quint64 window = 0;               // the back end's handle (an X11 window id)
    qint64 pid = 0;                   // 0 when unknown
    std::optional<QString> bundleID;  // in bundle-id form, as RunningApp gives it
    QString appName;
    std::optional<QString> title;     // trimmed; nothing when the window has none

    bool operator==(const AppWindow&) const = default;
};

// The windows of the running applications, for bringing a remembered window back.
// Used on the main thread.
class AppWindows {
public:
    virtual ~AppWindows() = default;
    // Every application window, the front one first.
    virtual QList<AppWindow> windows() = 0;
    // Asks the desktop to bring the window (and so its application) to the front;
    // false when the request could not be made.
    virtual bool raise(quint64 window) = 0;
    // The window that has the keyboard (the one the desktop marks active), if any.
    virtual std::optional<quint64> activeWindow() { return std::nullopt; }
};

} // namespace vesk
