#pragma once

#include "platform/AppWindows.h"
#include "platform/Delays.h"
#include "platform/RunningApp.h"
#include "seeing/NameReader.h"

#include <QMetaObject>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AccessibilityTree;
class AppCatalog;
class Runtime;
class SerialQueue;
class TeachModel;
class TeachPanel;
class Workspace;

// Lets the user show, by pointing and clicking, where an application displays the name
// of its open chat or note: brings the application's window forward (starting the
// application when it is not running), lays the teach overlay over that window and
// turns the click into a `NameReader`. One instance for the run; at most one overlay.
// Main thread only; the accessibility calls run on the accessibility worker.
class NameTeacher final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Runtime& runtime;
        Workspace& workspace;
        AppWindows& windows;
        AppCatalog& catalog;
        AccessibilityTree& tree;
        SerialQueue& accessibilityQueue; // "tolm.accessibility"
        Delays& delays;
        // This program's own process: its activation (taking the keyboard for the
        // overlay) keeps the overlay open.
        qint64 ownPid = 0;
        // Whether an overlay can be laid over another application's window (an X11
        // session); false under Wayland, where teaching is not offered.
        bool overlayPossible = true;
        // Opens the overlay window for a model over its window; nothing when it cannot.
        std::function<std::unique_ptr<TeachPanel>(TeachModel&)> openPanel;
        // Accessibility coordinates per overlay point for a window frame (the device
        // pixel ratio of its screen); 1 when not set.
        std::function<double(const QRectF&)> scaleFor;
    };

    // How long a running application is given to come forward.
    static constexpr double kRaiseDelay = 0.5;
    // How long a started application is given to show its first window, and how often
    // it is looked for.
    static constexpr double kLaunchWait = 5.0;
    static constexpr double kLaunchPoll = 0.1;
    // A window must be wider and higher than this (points).
    static constexpr double kMinimumSide = 50.0;

    explicit NameTeacher(Services services, QObject* parent = nullptr);
    ~NameTeacher() override;

    // Installed by the app shell; they do nothing until then.
    std::function<void(const QString& bundleID, const NameReader& reader)> save;
    std::function<void(const QString& text)> say;

    // Starts teaching the application with this id, shown to the user as `name`.
    void teach(const QString& bundleID, const QString& name);
    // Closes the open overlay, if any, and drops every step still waiting.
    void close();

    // Whether teaching is offered in this session.
    bool offered() const { return m_services.overlayPossible; }

    // The open overlay's model and window; none when no overlay is open.
    TeachModel* model() const { return m_model.get(); }
    TeachPanel* panel() const { return m_panel.get(); }

    // "Open a window in " + name + " first, then try again".
    static QString openWindowFirst(const QString& name);
    // Said when the application has a window but shows nothing of it to accessibility
    // tools (no tree at all, as xterm), so there is nothing to point into.
    static QString cannotSeeInside(const QString& name);
    // Said when teaching is asked for in a session where it is not offered.
    static QString notOffered();
    // A rectangle as the debug log writes it: "(x, y, width, height)", every number
    // with a fraction part.
    static QString rectText(const QRectF& rect);

private:
    struct Target {
        qint64 pid = 0;
        QString bundleID;
        QString name;
        bool hasWindow = false; // a window of it was seen
    };
    void waitForLaunch(const Target& target, qint64 launchedPid, double waited, quint64 generation);
    void afterLaunch(const std::optional<AppWindow>& window, const Target& target, quint64 generation);
    void show(const Target& target, quint64 generation);
    void open(const Target& target, bool inTree, const std::optional<QRectF>& frame);
    void done(std::optional<NameReader> reader, const Target& target);
    void appActivated(const RunningApp& app);
    void later(double seconds, quint64 generation, std::function<void()> work);
    void speak(const QString& text);

    Services m_services;
    std::unique_ptr<TeachModel> m_model;
    std::unique_ptr<TeachPanel> m_panel;
    QMetaObject::Connection m_watcher;
    std::optional<Target> m_target;
    // Every request and every close starts a new generation; older steps do nothing.
    quint64 m_generation = 0;
    QList<Delays::Handle> m_waiting;
};

} // namespace vesk
