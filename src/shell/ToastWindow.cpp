#include "shell/ToastWindow.h"

namespace vesk {

ToastWindow::ToastWindow(QQmlEngine& engine, bool translucent)
    : PanelWindow(engine, translucent)
{
    setFlag(Qt::WindowDoesNotAcceptFocus, true);
    setFlag(Qt::WindowTransparentForInput, true);
    setTitle(QStringLiteral("Vesk"));
}

void ToastWindow::setCatchesPointer(bool catches)
{
    setFlag(Qt::WindowTransparentForInput, !catches);
}

} // namespace vesk
