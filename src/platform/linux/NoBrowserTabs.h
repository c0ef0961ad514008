#pragma once

#include "platform/BrowserTabs.h"

namespace vesk {

// Browser tabs where nothing can ask a browser about them: every question goes
// unanswered, so pages are noted by their window title alone and no tab is activated.
class NoBrowserTabs final : public BrowserTabs {
public:
    std::optional<FrontTabAnswer> frontTab(const QString&) override { return std::nullopt; }
    QList<ListedTab> listTabs(const QString&) override { return {}; }
    bool activateTab(const QString&, int, int) override { return false; }
};

} // namespace vesk
