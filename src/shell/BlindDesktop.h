#pragma once

#include "platform/FrontWindowSource.h"
#include "platform/IdleClock.h"
#include "platform/Workspace.h"

namespace vesk {

// A desktop that shows the program nothing: no front application, no window names, no
// idle time. The program runs on it where no back end can see the screen, and says so.
class BlindWorkspace final : public Workspace {
public:
    using Workspace::Workspace;
    std::optional<RunningApp> frontmostApplication() const override { return std::nullopt; }
};

class BlindFrontWindow final : public FrontWindowSource {
public:
    bool isTrusted() const override { return false; }
    void setMessagingTimeout(double) override {}
    WindowTexts focusedWindow(const RunningApp&) override { return {}; }
};

class BlindIdleClock final : public IdleClock {
public:
    double idleSeconds() const override { return 0; }
};

} // namespace vesk
