#pragma once

#include "platform/Opener.h"

namespace vesk {

// Hands web addresses to the desktop's default browser (xdg-open through Qt). Only
// http and https addresses are passed on: nothing else reaches another program.
// Files are shown through the file manager's D-Bus interface
// (org.freedesktop.FileManager1.ShowItems); without one, the file's folder is opened.
class DesktopOpener final : public Opener {
public:
    void openUrl(const QUrl& url) override;
    void revealFile(const QString& path) override;
};

} // namespace vesk
