#pragma once

#include "views/PanelWindow.h"

namespace vesk {

// The toast's window: it never takes the keyboard, and lets clicks through to the
// window below unless it is told to catch them.
class ToastWindow final : public PanelWindow {
    Q_OBJECT
public:
    ToastWindow(QQmlEngine& engine, bool translucent);
    void setCatchesPointer(bool catches);
};

} // namespace vesk
