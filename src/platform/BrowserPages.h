#pragma once

#include <QString>

#include <optional>

namespace vesk {

// Whether a browser, started the way the user starts it, shows its pages to this
// program, where that is a choice the user can make and take back. Main thread only.
class BrowserPages {
public:
    virtual ~BrowserPages() = default;

    // True while the user's choice that makes the browser show its pages is in place,
    // false while it is not; nothing when no such choice can be made for it.
    virtual std::optional<bool> shown(const QString& bundleID) const = 0;
    // Makes the choice, or takes it back; true when done.
    virtual bool setShown(const QString& bundleID, bool shown) = 0;
};

} // namespace vesk
