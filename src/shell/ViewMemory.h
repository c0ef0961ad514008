#pragma once

#include "platform/Delays.h"
#include "platform/ToolkitEvents.h"
#include "platform/ViewCode.h"

#include <QObject>

#include <functional>

class QQmlEngine;

namespace vesk {

// Gives the memory of closed views back. A view's item tree goes when its window
// hides, but what it left behind stays with the process: the hidden window with its
// scene graph, backing store and glyph caches, compiled QML the engine keeps for the
// next showing, the script heap's garbage, and freed heap pages the allocator holds on
// to. A program that is at rest most of the day gives them back once none of its
// windows has been visible for a short while.
class ViewMemory final : public QObject {
    Q_OBJECT
public:
    // How long after the last window hid the memory is given back, first with the large
    // windows (Home, setup) and later with the small ones too: the card key pressed
    // again within the minute finds its card's window ready.
    static constexpr double kSettleSeconds = 10.0;
    static constexpr double kRestSeconds = 60.0;

    struct Hooks {
        // The QML engine when one was made (none before the first view).
        std::function<QQmlEngine*()> engine;
        // Whether one of the program's view windows shows.
        std::function<bool()> anyWindowVisible;
        // Destroys the hidden windows (their holders stay and make new ones): the large
        // ones only, or all. Whether one went.
        std::function<bool(bool all)> releaseWindows;
        // The code the views ran, handed back at rest; none: it stays.
        ViewCode* code = nullptr;
        // What the toolkit hears of the desktop, quiet while no view shows; none: it
        // hears everything.
        ToolkitEvents* toolkit = nullptr;
    };

    ViewMemory(Delays& delays, Hooks hooks, QObject* parent = nullptr);
    ~ViewMemory() override;

    // A window of the program was hidden: give the memory back once all stay hidden.
    void windowHidden();
    // The program started: at rest like after its last window, unless one shows by then.
    void started() { windowHidden(); }
    // Gives the memory back now unless a window shows (with the small windows when
    // `all`).
    void trim(bool all);

    // A view is about to be built or shown: the code handed back comes back first, and
    // the toolkit hears the desktop again.
    void viewComing();

    // Whether one of the program's view windows (cards, toasts, Home, setup) is visible.
    static bool anyViewVisible();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Delays& m_delays;
    Hooks m_hooks;
    Delays::Handle m_pending = 0;
    Delays::Handle m_resting = 0;
    bool m_codeToRelease = false; // a window went since the code was last handed back
    bool m_codeReleased = false;  // handed back, not yet brought back
};

} // namespace vesk
