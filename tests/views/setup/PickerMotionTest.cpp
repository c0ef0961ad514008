// The app picker's motions driven through its real QML on an animation clock the test
// steps: a tile's switch moves only that tile's fill with the quick spring, and the
// see-all block opens with the standard spring and closes with the quick one; under
// reduced motion each change is there at once.
#include "../QmlFixture.h"
#include "seeing/AppPicker.h"
#include "seeing/InstalledApps.h"
#include "seeing/LoopFixture.h"
#include "support/StepDriver.h"

#include <QAccessible>

#include <cmath>
#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

struct PickerMotion : QmlFixture {
    StepDriver motion;
    LoopFixture loop;
    FakeAppCatalog catalog;
    std::unique_ptr<InstalledApps> installed;
    std::unique_ptr<AppPicker> picker;

    PickerMotion()
    {
        motion.install();
        catalog.installed.append({QStringLiteral("md.obsidian"), QStringLiteral("Obsidian"), QString()});
        catalog.installed.append({QStringLiteral("com.figma.Desktop"), QStringLiteral("Figma"), QString()});
        catalog.installed.append({QStringLiteral("org.example.Other"), QStringLiteral("Other"), QString()});
        installed = std::make_unique<InstalledApps>(loop.t.rt(), catalog);
        picker = std::make_unique<AppPicker>(loop.t.rt(), *loop.layer, *installed, 5);
        EXPECT_TRUE(make(R"(import "qrc:/vesk/views/setup"
            AppPicker { property var m; width: 560; picker: m })",
            picker.get()));
    }
    ~PickerMotion() override
    {
        root.reset();
        motion.uninstall();
    }

    void reduceMotion(bool on)
    {
        settings.lessMotion = on;
        settings.announceChange();
    }
    // The time `value` takes to reach `target`, in steps of 16 ms (at most 2 s).
    int msUntil(const std::function<double()>& value, double target)
    {
        int ms = 0;
        while (std::abs(value() - target) > 1e-6 && ms < 2000) {
            motion.step(16);
            QCoreApplication::processEvents();
            ms += 16;
        }
        return ms;
    }
    // The nth item of that name, in the items' order.
    QQuickItem* nth(const char* name, int n)
    {
        QList<QQuickItem*> found;
        QList<QQuickItem*> todo{root.get()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == QLatin1String(name))
                found.append(item);
            todo = item->childItems() + todo;
        }
        return n < found.size() ? found.at(n) : nullptr;
    }
};

} // namespace

TEST_F(PickerMotion, ATilesSwitchMovesItsOwnFillWithTheQuickSpring)
{
    // Each tile (the button a screen reader meets) and its fill, by the app's name.
    const auto tileNamed = [&](const QString& name) -> QQuickItem* {
        for (int i = 0; QQuickItem* fill = nth("tileFill", i); ++i)
            for (QQuickItem* up = fill; up; up = up->parentItem())
                if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(up);
                    a && a->role() == QAccessible::CheckBox)
                    if (a->text(QAccessible::Name) == name)
                        return up;
        return nullptr;
    };
    const auto fillOf = [&](QQuickItem* tile) { return tile->findChild<QQuickItem*>(QStringLiteral("tileFill")); };
    QQuickItem* tile = tileNamed(QStringLiteral("Obsidian"));
    QQuickItem* other = tileNamed(QStringLiteral("Figma"));
    ASSERT_TRUE(tile && other);
    QQuickItem* obsidian = fillOf(tile);
    QQuickItem* figma = fillOf(other);
    ASSERT_TRUE(obsidian && figma);
    ASSERT_DOUBLE_EQ(obsidian->opacity(), 1.0);

    click(tile);
    QCoreApplication::processEvents(); // the motion starts on the next turn
    EXPECT_TRUE(loop.layer->off().contains(QStringLiteral("md.obsidian")));
    // The same tiles stay; only the switched one moves, and it takes a while.
    EXPECT_EQ(tileNamed(QStringLiteral("Obsidian")), tile);
    EXPECT_EQ(tileNamed(QStringLiteral("Figma")), other);
    motion.step(48);
    QCoreApplication::processEvents();
    EXPECT_GT(obsidian->opacity(), 0.0);
    EXPECT_LT(obsidian->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(figma->opacity(), 1.0);
    const int ms = msUntil([&] { return obsidian->opacity(); }, 0.0);
    EXPECT_LE(ms, Design::quickSpring().durationMs() + 32);

    // A screen reader reads the switch: a check box, checked while the app is noted.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tile);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Obsidian"));
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(a->state().checked);
    EXPECT_FALSE(loop.layer->off().contains(QStringLiteral("md.obsidian")));
    msUntil([&] { return obsidian->opacity(); }, 1.0);

    // Under reduced motion the fill changes at once.
    reduceMotion(true);
    click(tile);
    EXPECT_DOUBLE_EQ(obsidian->opacity(), 0.0);
    reduceMotion(false);
}

TEST_F(PickerMotion, AWebChipIsACheckableSwitchForAssistiveTools)
{
    QQuickItem* chips = nth("webChips", 0);
    ASSERT_TRUE(chips);
    QQuickItem* chip = nullptr;
    for (QQuickItem* c : chips->childItems())
        if (c->inherits("QQuickItem") && QAccessible::queryAccessibleInterface(c)
            && QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name) == QStringLiteral("Gmail"))
            chip = c;
    ASSERT_TRUE(chip);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(chip);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_TRUE(a->state().checked);
    click(chip);
    EXPECT_FALSE(a->state().checked);
    EXPECT_TRUE(loop.layer->skipSites().contains(QStringLiteral("mail.google.com")));
}

TEST_F(PickerMotion, SeeAllOpensWithTheStandardSpringAndClosesWithTheQuickOne)
{
    QQuickItem* all = nth("allApps", 0);
    ASSERT_TRUE(all);
    ASSERT_DOUBLE_EQ(all->opacity(), 0.0);
    click(nth("seeAll", 0));
    ASSERT_TRUE(picker->showAll());
    const int opening = msUntil([&] { return all->opacity(); }, 1.0);
    click(nth("seeAll", 0));
    ASSERT_FALSE(picker->showAll());
    EXPECT_GT(all->opacity(), 0.0) << "gone at once";
    const int closing = msUntil([&] { return all->opacity(); }, 0.0);
    EXPECT_GE(opening, Design::smoothSpring().durationMs() - 32);
    EXPECT_LE(opening, Design::smoothSpring().durationMs() + 32);
    EXPECT_LE(closing, Design::quickSpring().durationMs() + 32);
    EXPECT_LT(closing, opening);

    reduceMotion(true);
    click(nth("seeAll", 0));
    EXPECT_DOUBLE_EQ(all->opacity(), 1.0);
    click(nth("seeAll", 0));
    EXPECT_DOUBLE_EQ(all->opacity(), 0.0);
    reduceMotion(false);
}

// The keyboard alone: Tab reaches every tile, every web chip and "See all apps" in
// reading order, then, once every app shows, the search field and the other tiles;
// Space and Return on a focused tile or chip switch it.
TEST_F(PickerMotion, TheKeyboardReachesEveryTileChipAndTheSearchAndSwitchesThem)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto nameOf = [](QQuickItem* item) {
        QAccessibleInterface* a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return a ? a->text(QAccessible::Name) : QString();
    };
    // One round of Tab presses, from the first stop until it comes back.
    const auto round = [&] {
        QStringList stops;
        QQuickItem* first = nullptr;
        for (int presses = 0; presses < 60; ++presses) {
            QTest::keyClick(&window, Qt::Key_Tab);
            QQuickItem* focused = window.activeFocusItem();
            if (!focused || focused == first)
                break;
            if (!first)
                first = focused;
            stops.append(nameOf(focused));
        }
        return stops;
    };
    const QStringList closed = round();
    const QString seeAll = picker->property("seeAllText").toString();
    // Every tile and chip on screen, by the names they show, in their order.
    QStringList expected;
    for (const char* label : {"tileName", "chipName"})
        for (int i = 0; QQuickItem* text = nth(label, i); ++i)
            if (text->isVisible())
                expected.append(text->property("text").toString());
    expected.append(seeAll);
    ASSERT_GT(expected.size(), 4);
    EXPECT_EQ(closed, expected);

    // Space, then Return, on the focused tile switch it off and on again.
    while (nameOf(window.activeFocusItem()) != QStringLiteral("Obsidian"))
        QTest::keyClick(&window, Qt::Key_Tab);
    QQuickItem* tile = window.activeFocusItem();
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(loop.layer->off().contains(QStringLiteral("md.obsidian")));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(tile)->state().checked);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_FALSE(loop.layer->off().contains(QStringLiteral("md.obsidian")));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(tile)->state().checked);
    // The same on a web chip.
    while (nameOf(window.activeFocusItem()) != QStringLiteral("Gmail"))
        QTest::keyClick(&window, Qt::Key_Tab);
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(loop.layer->skipSites().contains(QStringLiteral("mail.google.com")));

    // "See all apps" by Return; then the search field and the other apps follow it.
    while (nameOf(window.activeFocusItem()) != seeAll)
        QTest::keyClick(&window, Qt::Key_Tab);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(picker->showAll());
    msUntil([&] { return nth("allApps", 0)->opacity(); }, 1.0);
    QTest::keyClick(&window, Qt::Key_Tab);
    QQuickItem* search = window.activeFocusItem();
    ASSERT_TRUE(search && search->inherits("QQuickTextInput"));
    for (char c : {'o', 't', 'h'})
        QTest::keyClick(&window, c);
    EXPECT_EQ(picker->property("search").toString(), QStringLiteral("oth"));
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(nameOf(window.activeFocusItem()), QStringLiteral("Other"));
    QTest::keyClick(&window, Qt::Key_Backtab);
    QTest::keyClick(&window, Qt::Key_Backtab);
    EXPECT_EQ(nameOf(window.activeFocusItem()), picker->property("seeAllText").toString());
}
