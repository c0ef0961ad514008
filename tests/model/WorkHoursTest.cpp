/*
 * Checks the weekday arithmetic on plain numbers first, then the same rules through AppState with
 * a clock the test sets. AppState works out its answers when asked, so a test changes the clock or
 * the preferences and asks again on the same object.
 */
#include "model/AppState.h"
#include "model/WorkHours.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {
// Monday to Friday, with Sunday as 1 and Saturday as 7.
const QList<int> kWeek{2, 3, 4, 5, 6};
}

TEST(WorkHours, LastAndNextWorkday)
{
    EXPECT_TRUE(isLastWorkday(6, kWeek));
    EXPECT_FALSE(isLastWorkday(5, kWeek));
    EXPECT_FALSE(isLastWorkday(7, kWeek));
    // The week ends with Sunday although its number is the lowest: with {1, 2}, Sunday is the last
    // workday and Monday is not.
    EXPECT_TRUE(isLastWorkday(1, {1, 2}));
    EXPECT_FALSE(isLastWorkday(2, {1, 2}));

    EXPECT_EQ(nextWorkday(6, kWeek), 2);
    // The search starts after the given day and goes round the week, so a single workday finds
    // itself seven days on.
    EXPECT_EQ(nextWorkday(4, {4}), 4);
    EXPECT_EQ(nextWorkday(4, {}), std::nullopt);
    EXPECT_EQ(weekdayName(1), "Sunday");
    EXPECT_EQ(weekdayName(7), "Saturday");
}

TEST(WorkHours, NextWorkdayNameThroughTheWeek)
{
    struct Case {
        int day; // of March 2026: 2 is a Monday
        std::optional<QString> expected;
    };
    // A name is given when the next workday is not simply tomorrow: Friday and Saturday say
    // Monday, while Thursday and Sunday say nothing.
    const Case cases[] = {
        {2, std::nullopt}, {5, std::nullopt}, {6, QStringLiteral("Monday")},
        {7, QStringLiteral("Monday")}, {8, std::nullopt},
    };
    for (const auto& c : cases) {
        TestRuntime t(local(2026, 3, c.day, 12, 0));
        AppState state(t.rt());
        EXPECT_EQ(state.nextWorkdayName(), c.expected) << c.day;
    }
    TestRuntime t(local(2026, 3, 4, 12, 0)); // a Wednesday
    AppState state(t.rt());
    state.editPrefs([](Preferences& p) { p.workdays = {4}; });
    EXPECT_EQ(state.nextWorkdayName(), "Wednesday");
    state.editPrefs([](Preferences& p) { p.workdays = {}; });
    EXPECT_FALSE(state.nextWorkdayName());
    EXPECT_FALSE(state.isLastWorkdayOfWeek());
}

TEST(WorkHours, PastStopTimeAndOpenDay)
{
    TestRuntime t(local(2026, 3, 5, 17, 59)); // Thursday
    AppState state(t.rt());
    t.clock.set(local(2026, 3, 5, 18, 0));
    EXPECT_FALSE(state.isPastStopTime()); // setup not done
    state.editPrefs([](Preferences& p) { p.setupDone = true; });
    t.clock.set(local(2026, 3, 5, 17, 59));
    EXPECT_FALSE(state.isPastStopTime());
    t.clock.set(local(2026, 3, 5, 18, 0));
    EXPECT_TRUE(state.isPastStopTime());
    // Being past the stop time is not enough: a false argument or a day already closed turns the
    // answer off.
    EXPECT_TRUE(state.openDayAfterStop(true));
    EXPECT_FALSE(state.openDayAfterStop(false));
    state.editToday([&](Day& d) { d.closedAt = t.clock.now(); });
    EXPECT_FALSE(state.openDayAfterStop(true));

    // 02:30 after a working Friday is still Friday's evening; after a Saturday it is not.
    t.clock.set(local(2026, 3, 7, 2, 30));
    // At 02:30 on Saturday 7 March the day is still Friday, a workday; a night later it is
    // Saturday, which is not.
    EXPECT_TRUE(state.isPastStopTime());
    EXPECT_TRUE(state.isLastWorkdayOfWeek());
    t.clock.set(local(2026, 3, 8, 2, 30));
    EXPECT_FALSE(state.isPastStopTime());

    t.clock.set(local(2026, 3, 5, 20, 0));
    // A stop time that cannot be read as a time is never passed, neither in the evening nor after
    // midnight.
    state.editPrefs([](Preferences& p) { p.stopTime = QStringLiteral("late"); });
    EXPECT_FALSE(state.isPastStopTime());
    t.clock.set(local(2026, 3, 6, 2, 0));
    EXPECT_FALSE(state.isPastStopTime());
}
