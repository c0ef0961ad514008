#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace vesk {

// The application in front, as the workspace reports it.
struct RunningApp {
    // The name shown to the user (the desktop file's Name, else the window class); may be empty.
    QString name;
    // The application's id in the bundle-id form the app lists use (a mapped bundle id, else
    // the desktop-file id, else the window class); nothing when none can be worked out.
    std::optional<QString> bundleID;
    // The process id; 0 when unknown.
    qint64 pid = 0;
    // The back end's own handle of the application's front window (an X11 window id);
    // opaque to everyone else, 0 when none.
    quint64 window = 0;

    bool operator==(const RunningApp&) const = default;
};

} // namespace vesk

Q_DECLARE_METATYPE(vesk::RunningApp)
