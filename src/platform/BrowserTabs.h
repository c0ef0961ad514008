#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The raw answer of a browser about its front tab.
struct FrontTabAnswer {
    // The tab's address as the browser reports it (not normalised); empty when the
    // window shows none, or is private and its address was not asked for.
    QString url;
    // The front window's mode as the browser names it ("normal", "incognito", "private"
    // ...); empty when the browser does not say. A back end that cannot ask the browser
    // says "incognito" or "private" when the window's name carries the browser's own
    // private-window marker, "normal" when it read the name and found none, and leaves
    // it empty when it could not read the name.
    QString mode;
    // The browser shows its windows but not its pages to this program, and will not
    // (it shows no accessibility tree at all, or windows without pages, for a while):
    // its pages' addresses cannot be read, nor, where only that tree tells, whether a
    // window is private.
    bool pagesHidden = false;

    bool operator==(const FrontTabAnswer&) const = default;
};

// One tab of a browser's tab listing; indices count from 1 in the browser's own order.
struct ListedTab {
    int window = 0;
    int tab = 0;
    QString url;

    bool operator==(const ListedTab&) const = default;
};

// Talks to the browsers whose tabs are read. Every call is made on the "tolm.browser"
// worker, one at a time, and may block for the browser's answer (bounded by the back end).
class BrowserTabs {
public:
    virtual ~BrowserTabs() = default;

    // The front tab of the browser's front window; nothing when the browser has no
    // window, does not answer or cannot tell (yet). An answer without a mode: the
    // browser tells nothing more than its window's title.
    virtual std::optional<FrontTabAnswer> frontTab(const QString& bundleID) = 0;

    // Every tab of every window, in window then tab order; empty when unknown.
    virtual QList<ListedTab> listTabs(const QString& bundleID) = 0;

    // Selects tab `tab` of window `window`, brings that window to the front and
    // activates the browser; true when the browser reported no error.
    virtual bool activateTab(const QString& bundleID, int window, int tab) = 0;

    // Whether the running browser process hides its pages from this program (see
    // FrontTabAnswer::pagesHidden), told without its being in front and without reading
    // any page's address; nothing when it cannot tell (yet), or the back end cannot look.
    virtual std::optional<bool> pagesHidden(const QString& bundleID, qint64 pid)
    {
        (void)bundleID;
        (void)pid;
        return std::nullopt;
    }
};

} // namespace vesk
