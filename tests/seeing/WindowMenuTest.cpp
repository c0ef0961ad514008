#include "model/SerialQueue.h"
#include "platform/fake/FakeAccessibilityTree.h"
#include "platform/fake/FakeAppCatalog.h"
#include "platform/fake/FakeAppWindows.h"
#include "platform/fake/FakeBrowserTabs.h"
#include "platform/fake/FakeOpener.h"
#include "seeing/BrowserTab.h"
#include "seeing/OpenPlace.h"
#include "seeing/WindowMenu.h"

#include <QCoreApplication>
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
    auto props = refusing.tree.props(refusing.items[0].second);
    props.pressWorks = false;
    refusing.tree.set(refusing.items[0].second, props);
    EXPECT_FALSE(WindowMenu::pressItem(refusing.tree, 31, s("Notes")));

    FakeAccessibilityTree bare;
    bare.addApplication(32);
    EXPECT_FALSE(WindowMenu::pressItem(bare, 32, s("Notes")));
    EXPECT_FALSE(WindowMenu::pressItem(bare, 33, s("Notes"))); // no such process
}

TEST(WindowMenu, ReopeningPressesTheMenuItemWhenNoWindowTitleMatches)
{
    using Kind = OpenPlace::Outcome::Kind;
    const QString editor = s("org.example.Editor");
    FakeAppCatalog catalog;
    catalog.installed = {CatalogApp{editor, "Editor", "/apps/editor.desktop"}};
    FakeAppWindows windows;
    // The application runs (process 31) but its window title names another document:
    // the document's window is reachable only through the menu.
    windows.list = {AppWindow{1, 31, editor, s("Editor"), s("Welcome")}};
    FakeOpener opener;
    FakeBrowserTabs tabs;
    SerialQueue queue{s("tolm.browser")};
    BrowserTab browserTab{tabs, queue};
    QObject context;
    QList<std::function<void()>> pending;
    OpenPlace::Services services{&browserTab, opener, catalog, windows, &context,
                                 [&](int, std::function<void()> task) { pending.append(std::move(task)); }};

    struct Case {
        const char* what;
        bool withTree;
        const char* title;
        OpenPlace::Outcome outcome;
        QStringList pressed;
    };
    const Case cases[] = {
        {"the menu lists the document", true, "Budget Q3", {Kind::window, s("Budget Q3")}, {s("Window/Budget Q3 - Editor")}},
        {"the menu does not list it", true, "Plans", {Kind::app, s("Plans")}, {}},
        {"no accessibility tree given", false, "Budget Q3", {Kind::app, s("Budget Q3")}, {}},
    };
    for (const auto& c : cases) {
        MenuApp m({{s("Window"), {s("Minimize"), s("Budget Q3 - Editor")}}});
        services.accessibility = c.withTree ? &m.tree : nullptr;
        QList<OpenPlace::Outcome> outcomes;
        WorkThread::Location place;
        place.app = s("Editor");
        place.title = s(c.title);
        OpenPlace::open(services, place, editor, [&](OpenPlace::Outcome o) { outcomes.append(o); });
        QCoreApplication::processEvents();
        while (!pending.isEmpty())
            pending.takeFirst()();
        ASSERT_EQ(outcomes.size(), 1) << c.what;
        EXPECT_EQ(outcomes.first(), c.outcome) << c.what;
        EXPECT_EQ(m.pressed(), c.pressed) << c.what;
    }
}
