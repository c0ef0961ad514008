#pragma once

#include "shell/ScreenInfo.h"

namespace vesk::test {

// Screens and a pointer that tests set by hand.
struct FakeScreens final : ScreenInfo {
    QPointF at{100, 100};
    QList<ScreenArea> list{{QRectF(0, 0, 1440, 900), QRectF(0, 30, 1440, 870)}};
    std::optional<int> main = 0;

    QPointF pointer() const override { return at; }
    QList<ScreenArea> screens() const override { return list; }
    std::optional<int> mainScreen() const override { return main; }
};

} // namespace vesk::test
