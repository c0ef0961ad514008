#pragma once

#include "platform/RunningApp.h"

#include <QObject>

#include <optional>

namespace vesk {

// The running applications as far as the observation loop needs them: which one is in
// front, and a notice when another one comes to the front. Used on the main thread.
class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Workspace() override = default;

    // The frontmost application, or nothing when none can be determined (no window has
    // the focus, or the session exposes no other application's windows).
    virtual std::optional<RunningApp> frontmostApplication() const = 0;

signals:
    // Another application came to the front (the workspace's activation notice).
    void applicationActivated(const vesk::RunningApp& app);
};

} // namespace vesk
