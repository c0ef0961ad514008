#pragma once

#include "platform/Opener.h"

namespace vesk {

// Hands web addresses to the desktop's default browser (xdg-open through Qt). Only
// http and https addresses are passed on: nothing else reaches another program.
class DesktopOpener final : public Opener {
public:
    void openUrl(const QUrl& url) override;
};

} // namespace vesk
