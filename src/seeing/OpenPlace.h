#pragma once

#include "model/WorkThread.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace vesk {

class AccessibilityTree;
class AppCatalog;
class AppWindows;
class BrowserTab;
class Opener;

// Brings the user back to a remembered place: the browser tab that shows its address
// (or the address opened again), else the app started or brought forward with the
// window whose title matches the remembered one, else the remembered document.
class OpenPlace {
public:
    // How close the reopening came, reported exactly once.
    struct Outcome {
        enum class Kind { window, file, app, appWithName, tab, address, nothing };
        Kind kind = Kind::nothing;
        // window: the title; file: the file's name; app: the title, or nothing;
        // appWithName: the name read inside the window.
        std::optional<QString> text;

        bool operator==(const Outcome&) const = default;
    };

    struct Services {
        BrowserTab* browserTab = nullptr; // nothing: tabs are never looked for
        Opener& opener;
        AppCatalog& catalog;
        AppWindows& windows;
        // Receives the asynchronous answers; when it goes, pending reopenings end silently.
        QObject* context = nullptr;
        // Runs `task` on the main thread after `ms` milliseconds.
        std::function<void(int ms, std::function<void()> task)> later;
        // The applications' accessibility trees, for the "Window" menu when no window
        // title matches; nothing: the menu is not tried.
        AccessibilityTree* accessibility = nullptr;
    };

    static constexpr int kRetryDelayMs = 600;
    // How long a started app is given to show its first window, and how often it is looked for.
    static constexpr int kLaunchWaitMs = 5000;
    static constexpr int kLaunchPollMs = 100;

    // Starts the reopening and returns; `completion` receives one outcome on the main thread.
    static void open(Services& services, const std::optional<WorkThread::Location>& location,
                     const std::optional<QString>& bundleID, std::function<void(Outcome)> completion);

    // The text to open for a stored address: a watch page without its video id becomes a
    // search for the remembered title; an address without a scheme gets "https://".
    static QString addressForOpening(const QString& address, const std::optional<QString>& title);

    // A remembered document as a file: a "file://" address or an absolute path naming an
    // existing regular file; nothing otherwise.
    static std::optional<QUrl> existingFile(const QString& document);

    // A title reduced for comparing: ellipses removed, trimmed, lower-cased.
    static QString comparableTitle(const QString& title);
    // Whether a window title matches the wanted one (equal, or one begins with the other).
    static bool titleMatches(const QString& windowTitle, const QString& wanted);

    // Raises the first window of the application (by process or app id) whose title
    // matches; false when none does.
    static bool raiseWindow(AppWindows& windows, qint64 pid, const QString& bundleID, const QString& title);

private:
    // raiseWindow, else the matching item of the application's "Window" menu pressed.
    static bool raiseOrPressMenuItem(Services& services, qint64 pid, const QString& bundleID, const QString& title);
    static void openAddressInApp(Services& services, const WorkThread::Location& location,
                                 const std::optional<QString>& bundleID, const std::function<void(Outcome)>& done);
    static void waitForLaunch(Services& services, const WorkThread::Location& location, const QString& bundleID,
                              qint64 pid, int waitedMs, const std::function<void(Outcome)>& done);
    static void afterLaunch(Services& services, const WorkThread::Location& location, const QString& bundleID,
                            std::optional<qint64> reportedPid, const std::function<void(Outcome)>& done);
    static void retryRaise(Services& services, const WorkThread::Location& location, const QString& bundleID,
                           qint64 pid, const std::function<void(Outcome)>& done);
};

// The clock label of a moment: "HH:mm" when it lies on the day of `now`, else the
// weekday name, a blank and "HH:mm" (local time, the user's locale).
QString timeLabel(const QDateTime& date, const QDateTime& now);

} // namespace vesk
