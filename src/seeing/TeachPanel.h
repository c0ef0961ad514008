#pragma once

#include <functional>

namespace vesk {

// The window that hosts a teach overlay over another application's window. The name
// teacher opens one per overlay and closes it when teaching ends; the window itself
// reports the Escape key. Main thread only.
class TeachPanel {
public:
    virtual ~TeachPanel() = default;
    // Hides the overlay for good; later calls do nothing.
    virtual void close() = 0;

    // Escape was pressed; set by the teacher.
    std::function<void()> onEscape;
};

} // namespace vesk
