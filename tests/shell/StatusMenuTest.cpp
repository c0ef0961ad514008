#include "shell/StatusMenu.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::StatusMenu;

namespace {

QStringList titles(const QList<Entry>& entries)
{
    QStringList list;
    for (const auto& e : entries)
        list << (e.action == Action::separator ? QStringLiteral("-") : e.title);
    return list;
}

} // namespace

TEST(StatusMenuEntries, OnOffStateTable)
{
    struct Case {
        const char* what;
        State state;
        QStringList entries;
    };
    const Case cases[] = {
        {"noting", {.isOnNow = true, .isWorkday = true}, {"Pause", "Pause for an hour"}},
        {"on by hand but inside the hours", {.onByHandToday = true, .isOnNow = true}, {"Pause", "Pause for an hour"}},
        {"on by hand outside the hours", {.onByHandToday = true, .isOnNow = false}, {"Turn off for today"}},
        {"paused", {.paused = true, .isOnNow = true, .isWorkday = true}, {"Turn on"}},
        {"paused and on by hand", {.paused = true, .onByHandToday = true}, {"Turn on"}},
        {"off hours on a workday", {.offHours = true, .isWorkday = true}, {"Turn on now"}},
        {"off hours and paused on a workday", {.paused = true, .offHours = true, .isWorkday = true}, {"Turn on now"}},
        {"off hours on a free day", {.offHours = true, .isWorkday = false}, {"Turn on for today"}},
        {"paused off hours on a free day", {.paused = true, .offHours = true}, {"Turn on for today"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titles(switchEntries(c.state)), c.entries) << c.what;
}

TEST(StatusMenuEntries, WholeMenuWithAndWithoutPermission)
{
    State s;
    s.isOnNow = true;
    s.accessibility = false;
    EXPECT_EQ(titles(entries(s)),
              (QStringList{"Resume", "Your threads", "Before you go", "-", "Pause", "Pause for an hour",
                           "Forget the last 15 minutes", QStringLiteral("Turn on accessibility"), "-",
                           "Quit Vesk"}));
    s.accessibility = true;
    EXPECT_FALSE(titles(entries(s)).contains(QStringLiteral("Turn on accessibility")));
    EXPECT_EQ(entries(s).last().action, Action::quit);
}

namespace {

// The state the switch acts on, as the sorting engine and the scheduler would keep it.
struct World {
    bool paused = false;
    bool onByHand = false;
    bool isOnNow = false;
    bool workday = true;
    bool setupDone = true;
    bool offHours = false;
    int saves = 0;

    void applyWorkHours() { offHours = !(setupDone && (isOnNow || onByHand)); }

    Switch ports()
    {
        return {
            [this] { return paused; },
            [this] { return offHours; },
            [this] { return onByHand; },
            [this](bool on) {
                onByHand = on;
                ++saves;
            },
            [this] { return isOnNow; },
            [this] { paused = false; },
            [this] { paused = true; },
            [this] { applyWorkHours(); },
        };
    }
    State menu() const { return {paused, offHours, onByHand, isOnNow, workday, true}; }
};

} // namespace

TEST(StatusMenuSwitch, BeforeTheStartOnAWorkdayTurnsOnByHandThenOff)
{
    World w;
    w.isOnNow = false;
    w.applyWorkHours();
    ASSERT_EQ(titles(switchEntries(w.menu())), QStringList{"Turn on now"});

    EXPECT_EQ(startBody(w.ports()), QStringLiteral("switch: on by hand"));
    EXPECT_TRUE(w.onByHand);
    EXPECT_FALSE(w.offHours);
    EXPECT_EQ(titles(switchEntries(w.menu())), QStringList{"Turn off for today"});

    EXPECT_EQ(startBody(w.ports()), QStringLiteral("switch: off"));
    EXPECT_FALSE(w.onByHand);
    EXPECT_TRUE(w.offHours);
    EXPECT_FALSE(w.paused);
}

TEST(StatusMenuSwitch, PausedInsideAndOutsideTheHours)
{
    World inside;
    inside.isOnNow = true;
    inside.paused = true;
    inside.applyWorkHours();
    EXPECT_EQ(startBody(inside.ports()), QStringLiteral("switch: on"));
    EXPECT_FALSE(inside.paused);
    EXPECT_FALSE(inside.onByHand);

    World outside;
    outside.paused = true;
    outside.workday = false;
    outside.applyWorkHours();
    ASSERT_EQ(titles(switchEntries(outside.menu())), QStringList{"Turn on for today"});
    EXPECT_EQ(startBody(outside.ports()), QStringLiteral("switch: on by hand"));
    EXPECT_FALSE(outside.paused);
    EXPECT_TRUE(outside.onByHand);
}

TEST(StatusMenuSwitch, NotingInsideTheHoursPauses)
{
    World w;
    w.isOnNow = true;
    w.applyWorkHours();
    EXPECT_EQ(startBody(w.ports()), QStringLiteral("switch: off"));
    EXPECT_TRUE(w.paused);
    EXPECT_EQ(w.saves, 0);
}

TEST(StatusMenuSwitch, HoursThatBeganSinceTheMenuOpenedPauseInstead)
{
    // The menu offered "Turn off for today", but the work hours began meanwhile.
    World w;
    w.onByHand = true;
    w.isOnNow = true;
    w.applyWorkHours();
    EXPECT_EQ(startBody(w.ports()), QStringLiteral("switch: off by hand"));
    EXPECT_TRUE(w.paused);
    EXPECT_TRUE(w.onByHand);
}
