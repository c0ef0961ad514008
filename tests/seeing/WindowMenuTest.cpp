#include "platform/fake/FakeAccessibilityTree.h"
#include "seeing/WindowMenu.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

using Id = FakeAccessibilityTree::Id;

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// An application with a menu bar of the given menus; each menu holds a container with
// the given item titles (nothing for a separator).
struct MenuApp {
    FakeAccessibilityTree tree;
    Id app;
    Id bar;
    QList<QPair<QString, Id>> items; // "menu/item" -> element

    MenuApp(QList<QPair<QString, QList<std::optional<QString>>>> menus, bool itemsUnderTheBarItem = false)
    {
        app = tree.addApplication(31);
        const Id window = tree.add(app, {.role = s("frame")});
        bar = tree.add(window, {.role = s("menu bar")});
        tree.setMenuBar(app, bar);
        for (const auto& [menuTitle, titles] : menus) {
            const Id barItem = tree.add(bar, {.role = s("menu item"), .title = menuTitle});
            const Id container = itemsUnderTheBarItem ? barItem : tree.add(barItem, {.role = s("popup menu")});
            for (const auto& t : titles) {
                const Id item = tree.add(container, {.role = s("menu item"), .title = t});
                items.append({menuTitle + QLatin1Char('/') + t.value_or(QString()), item});
            }
        }
    }
    QStringList pressed()
    {
        QStringList out;
        for (Id id : tree.pressed)
            for (const auto& [name, item] : items)
                if (item == id)
                    out.append(name);
        return out;
    }
};

} // namespace

TEST(WindowMenu, ComparableTitlesDropEllipsesAndCase)
{
    EXPECT_EQ(WindowMenu::comparableTitle(s("  Quarterly Report… ")), s("quarterly report"));
    EXPECT_EQ(WindowMenu::comparableTitle(s("Notes...")), s("notes"));
    EXPECT_EQ(WindowMenu::comparableTitle(s("…")), QString());
    EXPECT_TRUE(WindowMenu::titleMatches(s("report"), s("report")));
    EXPECT_TRUE(WindowMenu::titleMatches(s("report"), s("report 2026")));
    EXPECT_TRUE(WindowMenu::titleMatches(s("report 2026"), s("report")));
    EXPECT_FALSE(WindowMenu::titleMatches(s("report"), s("the report")));
    EXPECT_FALSE(WindowMenu::titleMatches(s("report"), QString()));
    EXPECT_FALSE(WindowMenu::titleMatches(QString(), s("report")));
}

TEST(WindowMenu, PressesTheFirstMatchingItemOfTheWindowMenu)
{
    struct Case {
        const char* what;
        QList<QPair<QString, QList<std::optional<QString>>>> menus;
        const char* title;
        bool itemsUnderTheBarItem;
        QStringList pressed;
    };
    const Case cases[] = {
        {"shortened title in the menu",
         {{s("Window"), {s("Minimize"), std::nullopt, s("Quarterly Report…")}}},
         "Quarterly Report 2026", false, {s("Window/Quarterly Report…")}},
        {"a separator never matches",
         {{s("Window"), {std::nullopt, s("Notes")}}},
         "Notes", false, {s("Window/Notes")}},
        {"German menu",
         {{s("Fenster"), {s("Notizen")}}},
         "Notizen", false, {s("Fenster/Notizen")}},
        {"other menus are not looked at",
         {{s("View"), {s("Notes")}}, {s("Window"), {s("Zoom")}}},
         "Notes", false, {}},
        {"first of two matches",
         {{s("Window"), {s("Notes - A"), s("Notes")}}},
         "notes", false, {s("Window/Notes - A")}},
        {"items straight under the bar item",
         {{s("Window"), {s("Minimize"), s("Notes")}}},
         "Notes", true, {s("Window/Notes")}},
        {"a title of ellipses only matches nothing",
         {{s("Window"), {s("Notes")}}},
         "...", false, {}},
    };
    for (const auto& c : cases) {
        MenuApp m(c.menus, c.itemsUnderTheBarItem);
        EXPECT_EQ(WindowMenu::pressItem(m.tree, 31, s(c.title)), !c.pressed.isEmpty()) << c.what;
        EXPECT_EQ(m.pressed(), c.pressed) << c.what;
    }
}

TEST(WindowMenu, FailsWhenThePressFailsOrThereIsNoMenu)
{
    MenuApp refusing({{s("Window"), {s("Notes")}}});
    auto spec = refusing.tree.spec(refusing.items[0].second);
    spec.pressWorks = false;
    refusing.tree.set(refusing.items[0].second, spec);
    EXPECT_FALSE(WindowMenu::pressItem(refusing.tree, 31, s("Notes")));

    FakeAccessibilityTree bare;
    bare.addApplication(32);
    EXPECT_FALSE(WindowMenu::pressItem(bare, 32, s("Notes")));
    EXPECT_FALSE(WindowMenu::pressItem(bare, 33, s("Notes"))); // no such process
}
