#pragma once

#include "platform/DesktopSettings.h"

namespace vesk {

class FakeDesktopSettings final : public DesktopSettings {
    Q_OBJECT
public:
    bool dark = false;
    bool highContrast = false;
    bool moreContrast = false;
    bool lessMotion = false;
    bool screenReader = false;
    bool compositor = true;

    bool darkAppearance() const override { return dark; }
    bool highContrastTheme() const override { return highContrast; }
    bool increaseContrast() const override { return moreContrast; }
    bool reduceMotion() const override { return lessMotion; }
    bool screenReaderOn() const override { return screenReader; }
    bool hasCompositor() const override { return compositor; }

    // Sets the values and tells the listeners, as a desktop change would.
    void announceChange() { emit changed(); }
};

} // namespace vesk
