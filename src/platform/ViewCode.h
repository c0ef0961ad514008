#pragma once

namespace vesk {

// The memory of the code the views run (the libraries of Qt Quick, QML and the
// controls). Once a window has drawn, that code stays in the process's resident memory
// although a program at rest never runs it again: it is handed back to the system when
// no view has shown for a while, and brought back in one pass before the next view is
// built. Main thread.
class ViewCode {
public:
    virtual ~ViewCode() = default;
    virtual void release() = 0;
    // Called once after a release, before the next view.
    virtual void bringBack() = 0;
};

} // namespace vesk
