#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vesk::test {

// A private X server (Xvfb on a display it picks itself) with openbox managing it,
// and the test windows started on it. Every process it starts is terminated and
// reaped when the harness goes away.
class X11Harness {
public:
    X11Harness() = default;
    ~X11Harness();
    X11Harness(const X11Harness&) = delete;
    X11Harness& operator=(const X11Harness&) = delete;

    // Whether Xvfb is installed at all (the only reason to skip).
    static bool xvfbAvailable();

    // Starts the server and the window manager; false with `error` set on failure.
    bool start(QString* error);
    // For a test program whose Qt application connects to the server: starts it unless
    // the program only lists its tests or Xvfb is missing, and points Qt at it (or at
    // the offscreen platform when it did not start, so that every case can skip).
    bool startForApplication(bool onlyListing, QString* error);
    const QString& display() const { return m_display; }

    struct Window {
        pid_t pid = 0;
        std::uint32_t id = 0;
    };
    // Starts the test window program with `args` and waits for the window's id.
    std::optional<Window> openWindow(const QStringList& args);
    // Waits until the window manager lists the window among its clients; a window
    // whose map request got lost while the manager was starting is mapped again.
    bool waitManaged(std::uint32_t window);
    // Starts any program on the display (its output is discarded).
    pid_t spawn(const QString& program, const QStringList& args);
    void terminate(pid_t pid);
    // Ends every process of the session, the server last.
    void stop();

    // Polls `condition` until it holds or `limit` passes. For waiting on the other
    // processes only; never used to measure anything.
    static bool waitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    bool startOnce(QString* error);
    bool rootHasProperty(const char* name) const;
    bool rootListContains(const char* property, std::uint32_t window) const;
    void mapAgain(std::uint32_t window) const;
    pid_t spawnWithPipe(const QString& program, const QStringList& args, int* readFd, int keepFd = -1,
                        const QString& errorLog = {});

    QTemporaryDir m_home; // the session's cache and settings folders
    QString m_display;
    std::vector<pid_t> m_children; // last started first to go
};

} // namespace vesk::test
