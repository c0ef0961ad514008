// The rows and heads that show one thread: the hero, the other-thread row, the Home
// window's thread row and the resting fold.
#include "QmlFixture.h"
#include "ViewSupport.h"
#include "model/ThreadStore.h"
#include "views/threads/HomeThreadRow.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/OtherThreadRow.h"
#include "views/threads/RestingFold.h"
#include "views/threads/ThreadHero.h"
#include "views/threads/ThreadName.h"
#include "views/threads/ThreadTabs.h"
#include "views/threads/ThreadTexts.h"

#include "support/CaughtMessages.h"

#include <QAccessible>

using namespace vesk;
using namespace vesk::test;

namespace {

// Leaves last place, last touch and startedByTolm unset; the fallback cases below depend on that,
// and a test sets what it wants on the copy.
WorkThread thread(const QString& id, const QString& title)
{
    WorkThread t;
    t.id = id;
    t.title = title;
    return t;
}

// A place with an app and a title but no address, so its text is "Mail", a dot and "Inbox". The
// expected texts wrap the title in U+2068 and U+2069, the Unicode isolates that keep a
// right-to-left title from reordering the words around it.
WorkThread::Location mailPlace()
{
    return {QStringLiteral("Mail"), QStringLiteral("org.example.mail"), QStringLiteral("Inbox"), {},
        local(2026, 3, 5, 9, 0), {}, {}};
}

// Runs the item's accessibility press action, as an assistive tool would.
void pressForAccessibility(QQuickItem* item)
{
    // A failed ASSERT leaves this helper only; the calling test goes on and then fails at its
    // count. The interface belongs to Qt's accessibility cache and is not deleted here.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item);
    ASSERT_TRUE(a && a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

// A given line wins over the place, and with neither the hero shows nothing there. The time in the
// place text is the option's "14:05", not the 9:00 stored with the place. An empty label counts as
// no label.
TEST(ThreadHero, ShowsTheLineInsteadOfThePlaceAndSpacesByItsOptions)
{
    TestRuntime rt;
    ThreadStore threads(rt.rt());
    WorkThread placed = thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan"));
    placed.lastLocation = mailPlace();
    const WorkThread bare = thread(QStringLiteral("t2"), QStringLiteral("Hiring"));
    threads.setThreads({placed, bare});
    OpenThreadID openID;
    // The hero keeps a plain pointer to these tabs and hands the same one back, so they are
    // declared before the heroes and outlive them.
    ThreadTabs tabs(QStringLiteral("t2"), false, TabsPlace::hero(), openID, rt.clock);

    // In these rows the spacing goes with the flag after the size, 8 when it is set and 4 when
    // not, while the inset goes with the size: 9 at 26, and 4 at 20 and 15. The options are filled
    // by position, so a new field in the middle would shift them.
    const struct {
        const char* what;
        WorkThread thread;
        ThreadHero::Options options;
        bool label;
        double spacing;
        double inset;
        bool line;
        QString place;
    } cases[] = {
        {"place with time and override", placed,
            {QStringLiteral("RIGHT NOW"), QStringLiteral("org.example.browser"), QStringLiteral("Last"), QStringLiteral("14:05"),
                26, true, nullptr, std::nullopt, {}},
            true, 8, 9, false, QStringLiteral("Mail \u00b7 \u2068Inbox\u2069 \u00b7 14:05")},
        {"line wins over the place", placed,
            {QString(), QStringLiteral("org.example.browser"), QStringLiteral("Last"), QStringLiteral("14:05"), 20, false,
                nullptr, QStringLiteral("2 h 05 today"), {}},
            false, 4, 4, true, QString()},
        {"neither line nor place, tabs under the name", bare, {QString(), {}, {}, {}, 15, true, &tabs, std::nullopt, {}},
            false, 8, 4, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThreadHero hero(c.thread, threads, c.options);
        EXPECT_EQ(hero.showsLabel(), c.label);
        EXPECT_EQ(hero.spacing(), c.spacing);
        EXPECT_EQ(hero.markTopInset(), c.inset);
        EXPECT_EQ(hero.showsLine(), c.line);
        EXPECT_EQ(hero.showsPlace(), !c.place.isEmpty());
        EXPECT_EQ(hero.placeText(), c.place);
        EXPECT_EQ(hero.tabs(), c.options.tabs);
        // The name renames but does not open on a double click.
        EXPECT_TRUE(hero.name()->editable());
        EXPECT_FALSE(hero.name()->doubleClick());
        EXPECT_EQ(hero.name()->size(), c.options.size);
    }
    // The place itself lies in org.example.mail; the bundle ID from the options takes precedence
    // over it.
    ThreadHero overridden(placed, threads, cases[0].options);
    EXPECT_EQ(overridden.placeBundleID(), QStringLiteral("org.example.browser"));
}

// Three separate fallbacks. The second line is the given sub, else the last place, else empty. The
// tooltip is the help, else that second line, with the pick-up hint added after a line break even
// when nothing comes before it. The time is the given text, else the last touch, else empty.
TEST(OtherThreadRow, SecondLineTooltipAndTimeFallBackInOrder)
{
    TestRuntime rt(local(2026, 3, 5, 15, 0));
    OpenThreadID openID;
    WorkThread placed = thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan"));
    placed.lastLocation = mailPlace();
    // On the same day as the runtime's clock, so it shows as the bare time "11:20". In the first
    // case the given "Mon" hides it.
    placed.lastTouched = local(2026, 3, 5, 11, 20);
    const WorkThread never = thread(QStringLiteral("t2"), QStringLiteral("Hiring"));
    const struct {
        const char* what;
        WorkThread thread;
        QList<DayEntry> entries;
        OtherThreadRow::Options options;
        QString second;
        QString tooltip;
        QString time;
    } cases[] = {
        {"everything given", placed, tabs(2), {QStringLiteral("Sub"), QStringLiteral("Mon"), QStringLiteral("Help")},
            QStringLiteral("Sub"), QStringLiteral("Help\nClick to pick it up"), QStringLiteral("Mon")},
        {"no help: the second line", placed, {}, {QStringLiteral("Sub"), std::nullopt, std::nullopt}, QStringLiteral("Sub"),
            QStringLiteral("Sub\nClick to pick it up"), QStringLiteral("11:20")},
        {"no sub: the last place", placed, {}, {}, QStringLiteral("Mail \u00b7 \u2068Inbox\u2069"),
            QStringLiteral("Mail \u00b7 \u2068Inbox\u2069\nClick to pick it up"), QStringLiteral("11:20")},
        {"nothing at all", never, {}, {}, QString(), QStringLiteral("\nClick to pick it up"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OtherThreadRow row(c.thread, c.entries, openID, rt.clock, {}, c.options, {});
        EXPECT_EQ(row.secondLine(), c.second);
        EXPECT_EQ(row.tooltip(), c.tooltip);
        EXPECT_EQ(row.timeText(), c.time);
        // The row builds its own tab switch from the entries, so one without entries still has a
        // switch, just without icons.
        EXPECT_EQ(row.tabs()->hasIcons(), !c.entries.isEmpty());
    }
}

// Takes one hero from no tabs to two and back to none while its view stays loaded, so both
// appearing and going away are checked, not just the first layout.
TEST_F(QmlFixture, TheHerosTabSwitchShowsOnlyWhileItsThreadHasTabs)
{
    ThreadStore threads(rt.rt());
    const WorkThread bare = thread(QStringLiteral("t2"), QStringLiteral("Hiring"));
    threads.setThreads({bare});
    OpenThreadID openID;
    ThreadTabs tabs(QStringLiteral("t2"), false, TabsPlace::hero(), openID, rt.clock);
    // The hero is given the address of the switch, so entries set on it later reach the view
    // without a new hero.
    ThreadHero hero(bare, threads, {QString(), {}, {}, {}, 20, false, &tabs, std::nullopt, {}});
    ASSERT_TRUE(make("Item { property var m; width: 400; ThreadHero { width: 400; model: m } }", &hero));
    // No entries: no "0 tabs" switch, and nothing under the name.
    EXPECT_FALSE(find("tabsButton"));
    QQuickItem* under = find("heroUnder");
    ASSERT_TRUE(under);
    EXPECT_FALSE(under->isVisible());

    // The helper is called by its full name because the local variable tabs hides it.
    tabs.setEntries(vesk::test::tabs(2));
    QCoreApplication::processEvents();
    QQuickItem* button = find("tabsButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    tabs.setEntries({});
    QCoreApplication::processEvents();
    // Looked up again, since the old pointer may lead to an item that is gone by now. The view may
    // either destroy the button or hide it, and the check accepts both.
    button = find("tabsButton");
    EXPECT_TRUE(!button || !button->isVisible());
    root.reset(); // the view goes before its model
}

// One counter runs through the whole test, so each way of picking up has to raise it by exactly
// one: a gesture handled twice, by the row and by something inside it, would show at the next
// check.
TEST_F(QmlFixture, OtherThreadRowPicksUpOnceByClickReturnMenuAndAccessibility)
{
    OpenThreadID openID;
    int picks = 0;
    OtherThreadRow row(thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan")), tabs(3), openID, rt.clock, {}, {},
        [&] { ++picks; });
    ASSERT_TRUE(make("Item { property var m; x: 20; width: 400; OtherThreadRow { width: 400; model: m } }", &row));
    QQuickItem* body = find("otherRowBody");
    ASSERT_TRUE(body);
    // The row reaches 8 points past its container on both sides.
    EXPECT_DOUBLE_EQ(body->mapToScene(QPointF(0, 0)).x(), 12);
    // The container starts at x 20 and is 400 wide, so the body starts at 20 - 8 = 12 and is 400 +
    // 2 * 8 = 416 wide.
    EXPECT_DOUBLE_EQ(body->width(), 416);

    // 30 points in from the right end of the body, at scene x 12 + 386 = 398: a click well away
    // from the row's left end picks up too.
    QTest::mouseClick(&window, Qt::LeftButton, {}, body->mapToScene(QPointF(body->width() - 30, 10)).toPoint());
    EXPECT_EQ(picks, 1);
    body->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(picks, 2);
    const auto menu = row.contextMenuEntries();
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu.first().text, QStringLiteral("Pick up"));
    // Calls the entry's closure directly, as choosing it in the menu would, without opening one.
    menu.first().action();
    EXPECT_EQ(picks, 3);
    pressForAccessibility(body);
    EXPECT_EQ(picks, 4);

    // The tab icons take their own clicks: they unfold the list instead of picking up.
    click(find("tabsButton"));
    EXPECT_EQ(picks, 4);
    EXPECT_TRUE(row.tabs()->isUnfolded());
    root.reset(); // the view goes before its model
}

namespace {

// A home row whose closures write what they were called for.
struct HomeRowCase {
    // The closures capture this object, so it has to outlive the row they are given to; the tests
    // declare it first. The runtime comes before the store, which is built from it.
    TestRuntime rt{local(2026, 3, 5, 15, 0)};
    ThreadStore threads{rt.rt()};
    QStringList calls;
    HomeThreadRow::Actions actions(bool withRemove)
    {
        HomeThreadRow::Actions a;
        a.open = [this] { calls << QStringLiteral("open"); };
        a.close = [this] { calls << QStringLiteral("close"); };
        // Without removal the closure stays empty, and the row takes that as the sign to offer
        // none. There is no closure for reopening: a reopen-only row calls close.
        if (withRemove)
            a.remove = [this] { calls << QStringLiteral("remove"); };
        return a;
    }
};

// Writes a menu as plain strings for comparing, with "!" before an entry marked destructive, so
// that a lost mark fails the test like a wrong text.
QStringList texts(const QList<HomeThreadRow::MenuItem>& items)
{
    QStringList out;
    for (const auto& i : items)
        out << (i.destructive ? QStringLiteral("!") + i.text : i.text);
    return out;
}

// The button that opens the removal menu is told by its kind and written "[trash]"; the others are
// written by their text.
QStringList texts(const QList<HomeThreadRow::Control>& controls)
{
    QStringList out;
    for (const auto& c : controls)
        out << (c.kind == HomeThreadRow::Control::Kind::removeMenu ? QStringLiteral("[trash]") : c.text);
    return out;
}

} // namespace

// A click opens or does nothing, while Return on a row that cannot open falls back to closing.
// "Pick up" among the named actions follows the click and not Return, so on such a row it calls
// nothing.
TEST(HomeThreadRow, EachGestureCallsWhatItsModeAllows)
{
    enum Mode { normal, cannotOpen, reopenOnly };
    const struct {
        const char* what;
        Mode mode;
        QString click;
        QString ret; // what Return calls (empty: nothing)
        QStringList menu;
        QString tooltip;
    } cases[] = {
        {"normal", normal, QStringLiteral("open"), QStringLiteral("open"),
            {QStringLiteral("Pick up"), QStringLiteral("Close"), QStringLiteral("!Remove from Vesk")},
            QStringLiteral("Click to pick it up")},
        // Return on a row with nothing to open closes the thread (which can be undone).
        {"no place yet", cannotOpen, QString(), QStringLiteral("close"), {QStringLiteral("Close"), QStringLiteral("!Remove from Vesk")},
            QStringLiteral("Vesk adds its place the first time you work on it.")},
        {"reopen-only", reopenOnly, QString(), QStringLiteral("close"),
            {QStringLiteral("Reopen"), QStringLiteral("!Remove from Vesk")}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeRowCase h;
        HomeThreadRow::Options o;
        o.sub = QStringLiteral("Mail \u00b7 Inbox");
        // The reopen-only case leaves canOpen true, so it shows that reopenOnly alone is enough to
        // stop a click from opening.
        o.canOpen = c.mode != cannotOpen;
        o.reopenOnly = c.mode == reopenOnly;
        // Set in each mode, so that its absence on the reopen-only row is that row's doing.
        o.tomorrow = true;
        HomeThreadRow row(thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan")), h.threads, o, h.actions(true));

        row.openIfAllowed();
        EXPECT_EQ(h.calls, c.click.isEmpty() ? QStringList() : QStringList{c.click});
        // The list is emptied between gestures, so each check sees the calls of one gesture.
        h.calls.clear();
        EXPECT_TRUE(row.keyPressed(Qt::Key_Return, Qt::NoModifier, 0, 0)) << "Return is always handled";
        EXPECT_EQ(h.calls, c.ret.isEmpty() ? QStringList() : QStringList{c.ret});
        h.calls.clear();
        EXPECT_EQ(texts(row.contextMenuItems()), c.menu);
        EXPECT_EQ(row.tooltip(), c.tooltip);
        EXPECT_EQ(row.showsTomorrow(), c.mode != reopenOnly);
        EXPECT_EQ(row.highlights(), c.mode != reopenOnly);
        // A row that cannot open shows "No tabs yet" in place of its sub, but the tooltip keeps
        // the sub, so the text is not lost.
        EXPECT_EQ(row.secondLine(), c.mode == cannotOpen ? QStringLiteral("No tabs yet") : o.sub);
        EXPECT_EQ(row.secondLineTooltip(), o.sub);

        // The four named actions are always there; "Pick up" does what a click does.
        auto named = row.accessibilityActions();
        // The order is fixed and the checks go by index: 1 closes or reopens, 2 picks up, 3
        // removes. The first one, for the tabs, is not run here.
        ASSERT_EQ(named.size(), 4);
        EXPECT_EQ(named[1].text, c.mode == reopenOnly ? QStringLiteral("Reopen") : QStringLiteral("Close"));
        EXPECT_EQ(named[2].text, QStringLiteral("Pick up"));
        named[2].action();
        EXPECT_EQ(h.calls, c.click.isEmpty() ? QStringList() : QStringList{c.click});
        h.calls.clear();
        // These two work in each mode, and "Reopen" goes through the close closure too.
        named[1].action();
        named[3].action();
        EXPECT_EQ(h.calls, (QStringList{QStringLiteral("close"), QStringLiteral("remove")}));
    }
}

// On a row that is not reopen-only, an unsettled thread has "Not a thread" where a settled one has
// the trash button, and both need a remove closure. A reopen-only row puts "Reopen" first and
// keeps the trash button, unsettled or not. The new tag depends on the thread and the mode, not on
// removal.
TEST(HomeThreadRow, ControlsFollowTheModeRemovalAndAnUnsettledThread)
{
    WorkThread settled = thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan"));
    WorkThread unsettled = settled;
    // Having this time set is what makes the thread unsettled; the two threads are otherwise
    // equal.
    unsettled.startedByTolm = local(2026, 3, 4, 9, 0);
    const struct {
        const char* what;
        WorkThread thread;
        bool reopenOnly;
        bool remove;
        QStringList controls;
        QStringList removeMenu;
        bool newTag;
    } cases[] = {
        {"normal", settled, false, true, {QStringLiteral("[trash]"), QStringLiteral("Close")},
            {QStringLiteral("!Remove from Vesk")}, false},
        {"normal without removal", settled, false, false, {QStringLiteral("Close")}, {}, false},
        {"unsettled", unsettled, false, true, {QStringLiteral("Not a thread"), QStringLiteral("Close")},
            {QStringLiteral("!Remove from Vesk")}, true},
        {"unsettled without removal", unsettled, false, false, {QStringLiteral("Close")}, {}, true},
        {"reopen-only", unsettled, true, true, {QStringLiteral("Reopen"), QStringLiteral("[trash]")},
            {QStringLiteral("!Remove from Vesk")}, false},
        {"reopen-only without removal", settled, true, false, {QStringLiteral("Reopen")}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeRowCase h;
        HomeThreadRow::Options o;
        o.reopenOnly = c.reopenOnly;
        HomeThreadRow row(c.thread, h.threads, o, h.actions(c.remove));
        EXPECT_EQ(texts(row.hoverControls()), c.controls);
        // Each button's name for assistive tools names the thread it acts on.
        const QVariantList shown = row.property("controls").toList();
        for (const QVariant& v : shown) {
            const QVariantMap m = v.toMap();
            EXPECT_TRUE(m.value(QStringLiteral("name")).toString().endsWith(c.thread.title))
                << m.value(QStringLiteral("name")).toString().toStdString();
            if (!m.value(QStringLiteral("menu")).toBool()) {
                EXPECT_EQ(m.value(QStringLiteral("name")).toString(),
                    m.value(QStringLiteral("text")).toString() + QLatin1Char(' ') + c.thread.title);
            }
        }
        // The menu is there whenever removal is, even for the unsettled row whose buttons do not
        // include the trash.
        EXPECT_EQ(texts(row.removeMenu()), c.removeMenu);
        EXPECT_EQ(row.showsNew(), c.newTag);
        EXPECT_EQ(row.contextMenuItems().last().text == QStringLiteral("Remove from Vesk"), c.remove);
        // Each button calls its own closure; the trash button only opens its menu.
        for (int i = 0; i < row.hoverControls().size(); ++i)
            row.runControl(i);
        // Built from the shown texts: "Not a thread" stands for remove, "Close" and "Reopen" for
        // close, and the trash for no call. The unsettled row thus expects remove, then close, in
        // button order.
        QStringList expected;
        for (const QString& t : c.controls)
            if (t == QStringLiteral("Not a thread"))
                expected << QStringLiteral("remove");
            else if (t != QStringLiteral("[trash]"))
                expected << QStringLiteral("close");
        EXPECT_EQ(h.calls, expected);
        // Without removal the named action is still listed and does nothing.
        h.calls.clear();
        row.accessibilityActions().last().action();
        EXPECT_EQ(h.calls.size(), c.remove ? 1 : 0);
    }
    HomeRowCase h;
    HomeThreadRow row(settled, h.threads, {}, h.actions(true));
    // The menu's name follows the same pattern as the buttons, the action and then the thread.
    EXPECT_EQ(row.removeMenuName(), QStringLiteral("Remove from Vesk Quarterly plan"));
    EXPECT_EQ(row.hoverControls().last().help, QStringLiteral("Close it, finished or let go. You can reopen it any time."));
}

TEST(HomeThreadRow, SecondLineShowsIconsOnlyWhenTheSwitchHasThem)
{
    HomeRowCase h;
    OpenThreadID openID;
    // A switch without entries has to behave like no switch at all, so this one and the null
    // pointer expect the same. With three entries the icons show, dimmed to 0.6 on a reopen-only
    // row.
    ThreadTabs empty(QStringLiteral("t1"), false, TabsPlace::row(10), openID, h.rt.clock);
    ThreadTabs three(QStringLiteral("t1"), false, TabsPlace::row(10), openID, h.rt.clock);
    three.setEntries(tabs(3));
    const struct {
        ThreadTabs* tabs;
        bool reopenOnly;
        bool icons;
        double opacity;
    } cases[] = {{nullptr, false, false, 1}, {&empty, false, false, 1}, {&three, false, true, 1}, {&three, true, true, 0.6}};
    for (const auto& c : cases) {
        HomeThreadRow::Options o;
        o.tabs = c.tabs;
        o.reopenOnly = c.reopenOnly;
        HomeThreadRow row(thread(QStringLiteral("t1"), QStringLiteral("Plan")), h.threads, o, h.actions(false));
        EXPECT_EQ(row.showsIcons(), c.icons);
        EXPECT_EQ(row.iconsOpacity(), c.opacity);
    }
    // The tabs action unfolds only where a click would pick up.
    HomeThreadRow::Options o;
    o.tabs = &three;
    // Both rows share one switch, so the order matters: the row that must refuse goes first, while
    // the switch is still folded. After the other had unfolded it, a refusal could no longer be
    // seen.
    HomeThreadRow reopen(thread(QStringLiteral("t1"), QStringLiteral("Plan")), h.threads,
        {false, {}, {}, {}, true, &three, true, false}, h.actions(false));
    reopen.toggleTabsIfAllowed();
    EXPECT_FALSE(three.isUnfolded());
    HomeThreadRow normal(thread(QStringLiteral("t1"), QStringLiteral("Plan")), h.threads, o, h.actions(false));
    normal.toggleTabsIfAllowed();
    EXPECT_TRUE(three.isUnfolded());
}

TEST_F(QmlFixture, HomeRowShowsItsButtonsUnderThePointerOrWithFocus)
{
    ThreadStore threads(rt.rt());
    QStringList calls;
    HomeThreadRow::Options o;
    o.sub = QStringLiteral("Mail");
    o.time = QStringLiteral("14:05");
    // The third closure is empty, so the row has no removal and "Close" is its one button.
    HomeThreadRow row(thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan")), threads, o,
        {[&] { calls << QStringLiteral("open"); }, [&] { calls << QStringLiteral("close"); }, {}});
    ASSERT_TRUE(make("HomeThreadRow { property var m; width: 420; model: m }", &row));
    QTest::mouseMove(&window, QPoint(590, 390)); // the pointer away from the row
    // The item exists while hidden, so one pointer serves for the whole test and its visibility
    // alone tells the state.
    QQuickItem* controls = find("homeRowControls");
    EXPECT_FALSE(controls->isVisible());

    // Keyboard focus alone shows the buttons, as hovering does.
    root->forceActiveFocus();
    EXPECT_TRUE(row.rowFocused());
    EXPECT_TRUE(controls->isVisible());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{QStringLiteral("open")});
    // Gives the focus to the window's content, so that neither focus nor pointer is on the row. If
    // either remained, the buttons would rightly stay.
    root->setFocus(false);
    window.contentItem()->forceActiveFocus();
    EXPECT_FALSE(controls->isVisible());

    // The pointer on the row shows the buttons, and they stay while it moves onto one.
    QTest::mouseMove(&window, centre(find("homeRowSub")));
    EXPECT_TRUE(row.hover());
    ASSERT_TRUE(controls->isVisible());
    // The button lies over the row, so the pointer reaching it must not end the row's hover: the
    // buttons would vanish under the pointer before they could be clicked.
    QTest::mouseMove(&window, centre(find("control-Close")));
    EXPECT_TRUE(row.hover());
    EXPECT_TRUE(controls->isVisible());

    // A click on the text picks up; one on "Close" closes and does not pick up.
    calls.clear();
    click(find("homeRowSub"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("open")});
    calls.clear();
    click(find("control-Close"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("close")});
    root.reset(); // the view goes before its model
}

// A Return that a button has used must not reach the row as well. The lists are compared whole, so
// a stray "open" after "close" fails the case.
TEST_F(QmlFixture, ReturnOnAFocusedButtonOfAHomeRowIsThatButtonsAndARowThatCannotOpenCloses)
{
    ThreadStore threads(rt.rt());
    WorkThread unsettled = thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan"));
    // Unsettled, because "Not a thread" is offered on such a thread alone.
    unsettled.startedByTolm = local(2026, 3, 4, 9, 0);
    const struct {
        const char* what;
        bool canOpen;
        const char* focus; // the focused item's name; none: the row itself
        QStringList calls;
    } cases[] = {
        {"Close", true, "control-Close", {QStringLiteral("close")}},
        {"Not a thread", true, "control-Not a thread", {QStringLiteral("remove")}},
        {"the row", true, nullptr, {QStringLiteral("open")}},
        {"a row that cannot open", false, nullptr, {QStringLiteral("close")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList calls;
        HomeThreadRow::Options o;
        o.sub = QStringLiteral("Mail");
        o.canOpen = c.canOpen;
        HomeThreadRow row(unsettled, threads, o,
            {[&] { calls << QStringLiteral("open"); }, [&] { calls << QStringLiteral("close"); },
                [&] { calls << QStringLiteral("remove"); }});
        ASSERT_TRUE(make("HomeThreadRow { property var m; width: 420; model: m }", &row));
        // The row takes the focus first because its buttons show only under the pointer or with
        // focus; after that a button is there to take it.
        root->forceActiveFocus();
        QQuickItem* focused = c.focus ? find(c.focus) : root.get();
        ASSERT_TRUE(focused);
        focused->forceActiveFocus();
        ASSERT_TRUE(focused->hasActiveFocus());
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_EQ(calls, c.calls);
        // The row and its calls are made anew in each pass, so the view is dropped before they
        // leave scope.
        root.reset();
    }
}

TEST_F(QmlFixture, HomeRowNamesItsFourActionsToAssistiveToolsAndEachDoesItsPart)
{
    ThreadStore threads(rt.rt());
    const struct {
        const char* what;
        bool reopenOnly;
        QString second;
        QStringList calls; // after "Close"/"Reopen", "Pick up" and "Remove from Vesk"
        bool unfolds;
    } cases[] = {
        {"normal", false, QStringLiteral("Close"),
            {QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("remove")}, true},
        // A reopen-only row reopens through its close, picks nothing up and folds nothing.
        {"reopen-only", true, QStringLiteral("Reopen"), {QStringLiteral("close"), QStringLiteral("remove")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new switch for each case, so tabs unfolded in the first do not count for the second.
        OpenThreadID openID;
        ThreadTabs switcher(QStringLiteral("t1"), false, TabsPlace::row(10), openID, rt.clock);
        switcher.setEntries(tabs(3));
        QStringList calls;
        HomeThreadRow::Options o;
        o.sub = QStringLiteral("Mail");
        o.reopenOnly = c.reopenOnly;
        o.tabs = &switcher;
        HomeThreadRow row(thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan")), threads, o,
            {[&] { calls << QStringLiteral("open"); }, [&] { calls << QStringLiteral("close"); },
                [&] { calls << QStringLiteral("remove"); }});
        ASSERT_TRUE(make("HomeThreadRow { property var m; width: 420; model: m }", &row));

        // What a screen reader meets: one button named after the thread, its press first,
        // then the row's four actions in order, and the row's own parts inside it.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(root.get());
        ASSERT_TRUE(a && a->actionInterface());
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Quarterly plan"));
        // The checks below go by these positions: 0 the press, 1 the tabs, 2 closing or reopening,
        // 3 picking up, 4 removing. Qt's own focus action comes after them.
        const QStringList names{QAccessibleActionInterface::pressAction(),
            QStringLiteral("Its tabs, newest first. Click one to open it."), c.second, QStringLiteral("Pick up"),
            QStringLiteral("Remove from Vesk")};
        EXPECT_EQ(a->actionInterface()->actionNames(), names + QStringList{QAccessibleActionInterface::setFocusAction()});
        EXPECT_EQ(a->actionInterface()->localizedActionName(names.at(2)), c.second);
        EXPECT_GT(a->childCount(), 0);
        if (c.unfolds) {
            bool tabsInside = false;
            for (int i = 0; i < a->childCount(); ++i)
                tabsInside = tabsInside || a->child(i)->text(QAccessible::Name) == QStringLiteral("3 tabs");
            EXPECT_TRUE(tabsInside) << "the tab icons are a part of the row";
            // The parts and the row have to agree in both directions: the child finds its index in
            // the row, and its parent is the row's item.
            EXPECT_EQ(a->indexOfChild(a->child(0)), 0);
            EXPECT_EQ(a->child(0)->parent()->object(), root.get());
        }

        // Each action runs on the next turn, as a call from the accessibility bus does.
        a->actionInterface()->doAction(names.at(1));
        EXPECT_FALSE(switcher.isUnfolded()) << "not before its turn";
        QCoreApplication::processEvents();
        EXPECT_EQ(switcher.isUnfolded(), c.unfolds);
        EXPECT_TRUE(calls.isEmpty());
        // Asks for the last three together and lets them run in one turn, which also shows that
        // they keep their order. On a reopen-only row "Pick up" calls nothing, so two calls remain
        // of the three.
        for (int i = 2; i < names.size(); ++i)
            a->actionInterface()->doAction(names.at(i));
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, c.calls);
        // The press is the click's: it picks up only what a click picks up.
        calls.clear();
        a->actionInterface()->doAction(names.at(0));
        // Checked without a turn of the event loop: unlike the named actions, the press acts at
        // once.
        EXPECT_EQ(calls, c.reopenOnly ? QStringList() : QStringList{QStringLiteral("open")});
        a->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        EXPECT_TRUE(root->hasActiveFocus());
        EXPECT_TRUE(a->state().focused);
        root.reset();
    }
}

// The help texts the pointer would show now: every plain tooltip under `under` that is
// asked to show a text.
QStringList shownTips(QQuickItem* under)
{
    QStringList out;
    // Walks the visual tree level by level. The tooltips are looked for among QObject children,
    // since a popup is not a visual child of its item, and by class name. Reading "shown" tells
    // what is asked for now, whatever delay the popup has before it appears.
    QList<QQuickItem*> todo{under};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        for (QObject* child : item->children())
            if (child->inherits("QQuickToolTip") && child->property("shown").toBool()
                && !child->property("text").toString().isEmpty())
                out << child->property("text").toString();
        todo.append(item->childItems());
    }
    return out;
}

// Moves the pointer over the row's parts in turn on one loaded view, so a tooltip that fails to
// leave when the next one comes is caught too.
TEST_F(QmlFixture, AHomeRowShowsOneTooltipAtATime)
{
    ThreadStore threads(rt.rt());
    OpenThreadID openID;
    ThreadTabs switcher(QStringLiteral("t1"), false, TabsPlace::row(10), openID, rt.clock);
    switcher.setEntries(tabs(3));
    HomeThreadRow::Options o;
    o.tabs = &switcher;
    WorkThread started = thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan"));
    // Any set time will do: it is what makes the tag show.
    started.startedByTolm = QDateTime(QDate(2026, 3, 5), QTime(9, 0)); // with its "new" tag
    HomeThreadRow row(started, threads, o, {[] {}, [] {}, {}});
    ASSERT_TRUE(make("HomeThreadRow { property var m; width: 420; model: m }", &row));
    const QString rowHelp = QStringLiteral("Click to pick it up");
    // On the row itself: the row's own help.
    QTest::mouseMove(&window, QPoint(200, 10));
    EXPECT_TRUE(shownTips(root.get()).contains(rowHelp));
    // On its tab icons: the switch's, not the row's beside it.
    QQuickItem* icons = find("tabsButton");
    ASSERT_TRUE(icons);
    QTest::mouseMove(&window, centre(icons));
    // The first stops ask for one text and for the absence of the row's own; the title and the tag
    // below are held to an exact list of one.
    EXPECT_TRUE(shownTips(root.get()).contains(switcher.tooltip()));
    EXPECT_FALSE(shownTips(root.get()).contains(rowHelp));
    // On the "Close" button over the right end: the button's.
    QQuickItem* close = find("control-Close");
    ASSERT_TRUE(close && close->isVisible());
    QTest::mouseMove(&window, centre(close));
    EXPECT_TRUE(shownTips(root.get()).contains(HomeThreadRow::closeHelp()));
    EXPECT_FALSE(shownTips(root.get()).contains(rowHelp));
    // On the title, and on the "new" tag: theirs alone.
    QQuickItem* title = find("threadTitle");
    ASSERT_TRUE(title);
    QTest::mouseMove(&window, centre(title));
    EXPECT_EQ(shownTips(root.get()), QStringList{QStringLiteral("Quarterly plan")});
    QQuickItem* tag = find("homeRowNew");
    ASSERT_TRUE(tag && tag->isVisible());
    QTest::mouseMove(&window, centre(tag));
    EXPECT_EQ(shownTips(root.get()), QStringList{ThreadTexts::newTagHelp()});
    root.reset();
}

// The rename pencil's help is the pencil's alone: the row's own help stands back while
// the pointer is on it.
TEST_F(QmlFixture, AHomeRowsRenamePencilShowsOnlyItsOwnHelp)
{
    ThreadStore threads(rt.rt());
    HomeThreadRow row(thread(QStringLiteral("t1"), QStringLiteral("Quarterly plan")), threads, {}, {[] {}, [] {}, {}});
    ASSERT_TRUE(make("HomeThreadRow { property var m; width: 420; model: m }", &row));
    QQuickItem* title = find("threadTitle");
    ASSERT_TRUE(title);
    // The pencil is brought out by pointing at the title; it is not open before.
    QTest::mouseMove(&window, centre(title));
    QQuickItem* pencil = find("renamePencil");
    ASSERT_TRUE(pencil);
    // The pencil's holder opens gradually, so being visible is not enough. The wait lasts until
    // the holder is wider than the pencil's middle, the point aimed at next: at x 0 and 16 wide,
    // it would take more than 8. A move made too early could land on whatever lies beside it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pencil->isVisible() && pencil->parentItem()->width() > pencil->x() + pencil->width() / 2; }));
    QTest::mouseMove(&window, centre(pencil));
    EXPECT_EQ(shownTips(root.get()), QStringList{QStringLiteral("Rename")});
    root.reset();
}

TEST(RestingFold, LabelGroupsDigitsByTheLocale)
{
    // Keeps the present default so it can be put back at the end. The default locale is shared by
    // the whole process, and tests run later would otherwise format in the last one set here.
    const QLocale before;
    const struct {
        QLocale locale;
        int count;
        QString label;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 1204, QStringLiteral("Resting (1,204)")},
        {QLocale(QLocale::German, QLocale::Germany), 1204, QStringLiteral("Resting (1.204)")},
        {QLocale(QLocale::English, QLocale::UnitedStates), 0, QStringLiteral("Resting (0)")},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(RestingFold::labelText(c.count), c.label);
    }
    QLocale::setDefault(before);
}

// Opening moves with "standard" and closing with "quick", and reduced motion gives "none" for
// both. The choice depends on the state before the flip: read afterwards, a closed fold would look
// open and get "quick".
TEST(RestingFold, FlipsTheCallersFlagWithTheMotionChosenBeforeTheFlip)
{
    const struct {
        bool open;
        bool reduceMotion;
        QString animation;
    } cases[] = {{false, false, QStringLiteral("standard")}, {true, false, QStringLiteral("quick")},
        {false, true, QStringLiteral("none")}, {true, true, QStringLiteral("none")}};
    for (const auto& c : cases) {
        bool showResting = c.open;
        int writes = 0;
        // The fold keeps no flag of its own. It reads and writes the caller's through these two
        // closures, so they and the variable must outlive it, and open() below already reports the
        // flipped value.
        RestingFold fold(3, [&] { return showResting; }, [&](bool v) {
            showResting = v;
            ++writes;
        });
        fold.toggle(c.reduceMotion);
        EXPECT_EQ(showResting, !c.open);
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(fold.open(), !c.open);
        EXPECT_EQ(fold.animation(), c.animation);
    }
}

// The second click has to bring the flag back, which fails if the fold goes by the value it was
// built with and not by the caller's present one.
TEST_F(QmlFixture, ClickingTheFoldFlipsTheCallersFlag)
{
    bool showResting = false;
    RestingFold fold(1204, [&] { return showResting; }, [&](bool v) { showResting = v; });
    ASSERT_TRUE(make("RestingFold { property var m; width: 300; model: m }", &fold));
    click(root.get());
    EXPECT_TRUE(showResting);
    click(root.get());
    EXPECT_FALSE(showResting);
    EXPECT_EQ(find("restingLabel")->property("text").toString(), RestingFold::labelText(1204));
    root.reset(); // the view goes before its model
}

// A Home row of a new thread: the rename pencil, open under the pointer, sits between
// the title and the "new" tag, never over the tag, whatever the title's length; pointing
// at it shows "Rename", not the tag's help.
TEST_F(QmlFixture, AHomeRowsOpenPencilLiesBesideItsNewTag)
{
    // Outside the loop, so one list gathers the binding loops of the three titles.
    CaughtMessages loops(QStringLiteral("Binding loop"));
    // A title that fits, one of a single letter that leaves the pencil far from the right end, and
    // one too long for the row, where the title has to give way.
    for (const QString& name : {QStringLiteral("Quarterly plan"), QStringLiteral("Q"),
             QStringLiteral("Quarterly plan for the whole northern region and its many offices")}) {
        SCOPED_TRACE(name.toStdString());
        ThreadStore threads(rt.rt());
        WorkThread started = thread(QStringLiteral("t1"), name);
        started.startedByTolm = QDateTime(QDate(2026, 3, 5), QTime(9, 0)); // with its "new" tag
        threads.setThreads({started});
        HomeThreadRow::Options o;
        o.time = QStringLiteral("14:05");
        HomeThreadRow row(started, threads, o, {[] {}, [] {}, {}});
        ASSERT_TRUE(make("HomeThreadRow { property var m; width: 420; model: m }", &row));
        QQuickItem* title = find("threadTitle");
        ASSERT_TRUE(title);
        QTest::mouseMove(&window, centre(title));
        QQuickItem* pencil = find("renamePencil");
        QQuickItem* tag = find("homeRowNew");
        ASSERT_TRUE(pencil && tag && tag->isVisible());
        // The pencil and the tag may have different parents, so their own positions do not
        // compare; mapped to the scene they do. From left to right come title, pencil and tag, and
        // edges may touch.
        const QRectF pencilAt = pencil->mapRectToScene(QRectF(0, 0, pencil->width(), pencil->height()));
        const QRectF tagAt = tag->mapRectToScene(QRectF(0, 0, tag->width(), tag->height()));
        const QRectF titleAt = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        EXPECT_LE(pencilAt.right(), tagAt.left());
        EXPECT_LE(titleAt.right(), pencilAt.left());
        // A title that fits is shown whole beside its pencil.
        if (name.size() < 20) {
            // Holds for the two short names, of 14 letters and of 1. The long one is expected to
            // be cut and is left out.
            EXPECT_FALSE(title->property("truncated").toBool());
        }
        QTest::mouseMove(&window, centre(pencil));
        EXPECT_EQ(shownTips(root.get()), QStringList{QStringLiteral("Rename")});
        root.reset();
    }
    EXPECT_TRUE(loops.list().isEmpty()) << loops.text();
}
