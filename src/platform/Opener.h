#pragma once

#include <QUrl>

namespace vesk {

// Opens addresses in the user's default handler.
class Opener {
public:
    virtual ~Opener() = default;
    // Hands the address to the desktop; the answer is not reported.
    virtual void openUrl(const QUrl& url) = 0;
};

} // namespace vesk
