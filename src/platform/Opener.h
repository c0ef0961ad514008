#pragma once

#include <QString>
#include <QUrl>

namespace vesk {

// Opens addresses in the user's default handler and shows files in the file manager.
class Opener {
public:
    virtual ~Opener() = default;
    // Hands the address to the desktop; the answer is not reported.
    virtual void openUrl(const QUrl& url) = 0;
    // Shows the local file at `path` selected in the file manager, or at least opens the
    // folder that holds it; the answer is not reported.
    virtual void revealFile(const QString& path) = 0;
};

} // namespace vesk
