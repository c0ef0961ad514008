#include "shell/HomeTab.h"

#include <array>

namespace vesk {

namespace {

constexpr std::array kTabs{HomeTab::home, HomeTab::reflect, HomeTab::sees, HomeTab::privacy, HomeTab::settings};

} // namespace

QString homeTabName(HomeTab tab)
{
    switch (tab) {
    case HomeTab::home: return QStringLiteral("home");
    case HomeTab::reflect: return QStringLiteral("reflect");
    case HomeTab::sees: return QStringLiteral("sees");
    case HomeTab::privacy: return QStringLiteral("privacy");
    case HomeTab::settings: return QStringLiteral("settings");
    }
    return QStringLiteral("home");
}

std::optional<HomeTab> homeTabFromText(const QString& text)
{
    for (const HomeTab tab : kTabs)
        if (homeTabName(tab) == text)
            return tab;
    return std::nullopt;
}

} // namespace vesk
