#pragma once

#include <QUrl>

namespace vesk {

// Opens a web sign-in page in the user's browser. The page's answer comes back later
// through the program's own "tolm" addresses, not through this interface.
class WebAuth {
public:
    virtual ~WebAuth() = default;
    // False when no browser could be asked to open the page.
    virtual bool open(const QUrl& page) = 0;
};

} // namespace vesk
