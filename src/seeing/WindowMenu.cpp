#include "seeing/WindowMenu.h"

#include "seeing/OpenPlace.h"

namespace vesk {

namespace {

using Element = AccessibilityTree::Element;
using Text = AccessibilityTree::Text;

// Roles of the containers that hold a menu's items on the platforms' trees.
bool isMenuContainer(const std::optional<QString>& role)
{
    return role == QLatin1String("menu") || role == QLatin1String("popup menu");
}

} // namespace

const QStringList& WindowMenu::menuTitles()
{
    static const QStringList titles{QStringLiteral("Window"), QStringLiteral("Fenster")};
    return titles;
}

bool WindowMenu::pressItem(AccessibilityTree& tree, qint64 pid, const QString& title)
{
    if (OpenPlace::comparableTitle(title).isEmpty())
        return false;
    const Element app = tree.application(pid);
    if (!app)
        return false;
    const Element bar = tree.menuBar(app);
    if (!bar)
        return false;
    for (const Element& barItem : tree.children(bar)) {
        const auto barTitle = tree.text(barItem, Text::Title);
        if (!barTitle || !menuTitles().contains(*barTitle))
            continue;
        // The menu under the bar item, and its items; a toolkit that puts the items
        // straight under the bar item is read the same way.
        for (const Element& child : tree.children(barItem)) {
            QList<Element> items;
            if (isMenuContainer(tree.role(child)))
                items = tree.children(child);
            else
                items = {child};
            for (const Element& item : std::as_const(items)) {
                const auto itemTitle = tree.text(item, Text::Title);
                // A separator has no title; it matches nothing.
                if (!itemTitle || !OpenPlace::titleMatches(*itemTitle, title))
                    continue;
                return tree.press(item);
            }
        }
    }
    return false;
}

} // namespace vesk
