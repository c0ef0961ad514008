#pragma once

#include "platform/AppWindows.h"

#include <functional>

namespace vesk {

// Scripted windows, front first; raising one moves it to the front.
class FakeAppWindows final : public AppWindows {
public:
    QList<AppWindow> list;
    QList<quint64> raised;
    // The window with the keyboard; a window raised takes it.
    std::optional<quint64> active;
    // Runs before every listing (for example to let a window appear late).
    std::function<void()> onList;

    QList<AppWindow> windows() override
    {
        if (onList)
            onList();
        return list;
    }
    bool raise(quint64 window) override
    {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].window == window) {
                raised.append(window);
                list.move(i, 0);
                active = window;
                return true;
            }
        }
        return false;
    }
    std::optional<quint64> activeWindow() override { return active; }
};

} // namespace vesk
