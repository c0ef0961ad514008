/*
 * Checks two helpers that put their work off to a later turn of the event loop, the menu's actions
 * and the lifting of a window's refusal of focus, and the keys that open the menu. The tests
 * assert first that nothing has happened yet, then process events and look again.
 */
#include "views/threads/ContextMenu.h"
#include "views/threads/TakeKeyboard.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesk;

TEST(ContextMenu, PlainEntriesRunAfterTheMenuCloses)
{
    int picked = 0;
    const auto menu = ContextMenu::build({{QStringLiteral("Pick up"), [&] { ++picked; }},
        {QStringLiteral("Tom & Jerry"), {}, false}});
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(1)->text(), QStringLiteral("Tom && Jerry")); // no mnemonic from outside text
    EXPECT_FALSE(actions.at(1)->isEnabled());
    actions.at(0)->trigger();
    EXPECT_EQ(picked, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(picked, 1);
}

TEST(ContextMenu, MenuKeys)
{
    // F10 needs Shift and no other modifier; the Menu key works by itself.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool menu;
    } cases[] = {
        {Qt::Key_Menu, Qt::NoModifier, true},
        {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_F10, Qt::NoModifier, false},
        {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
        {Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContextMenu::isMenuKey(c.key, c.modifiers), c.menu) << c.key;
}

TEST(TakeKeyboard, LiftsTheRefusalOfFocusOnTheNextTurn)
{
    QQuickWindow window;
    // Set before the window is shown, so that there is a refusal to lift.
    window.setFlag(Qt::WindowDoesNotAcceptFocus, true);
    window.show();
    TakeKeyboard take(window.contentItem());
    take.setActive(true);
    // Still refused right after setActive: the change waits for the event loop.
    EXPECT_TRUE(window.flags() & Qt::WindowDoesNotAcceptFocus); // deferred
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.flags() & Qt::WindowDoesNotAcceptFocus);
    TakeKeyboard::takeKeyboard(nullptr); // no window: nothing
}
