#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The Home window's tabs, in the order the sidebar lists them.
enum class HomeTab { home, reflect, sees, privacy, settings };

// The tab's text name ("home", "reflect", "sees", "privacy", "settings").
QString homeTabName(HomeTab tab);
// The tab of that exact name; any other text (another case, an empty text) gives none.
std::optional<HomeTab> homeTabFromText(const QString& text);

} // namespace vesk
