#pragma once

namespace vesk {

// What the toolkit hears of the desktop on its own. Qt follows every property change
// on the root window, and window managers change two or three of them at each window
// switch (the active window, the stacking order), which wakes Qt's event thread and
// the main thread each time, though Qt uses only the work area, the manager's features
// and the server time the changes carry, and only for the windows it shows. While no
// view shows, the program's own watch hears those changes instead and passes on the
// ones Qt uses. Main thread.
class ToolkitEvents {
public:
    virtual ~ToolkitEvents() = default;
    // No view has shown for a while: the toolkit stops hearing every change.
    virtual void quiet() = 0;
    // A view is about to show: the toolkit hears everything again, starting from the
    // server time of the last change it missed.
    virtual void listen() = 0;
};

} // namespace vesk
