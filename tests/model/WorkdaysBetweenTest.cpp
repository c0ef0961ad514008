/*
 * Runs a table of date pairs through one function that counts workdays from one moment to another.
 * Days change at 04:00 local time, the starting day is left out, the final one is included, and
 * counting stops at two.
 */
#include "model/WorkdaysBetween.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

// Berlin time; weekday numbers run 1 Sunday ... 7 Saturday.
TEST(WorkdaysBetween, CountsTheFourOClockDaysAfterTheFirstUpToTwo)
{
    const QList<int> weekdays{2, 3, 4, 5, 6};
    struct Case {
        const char* name;
        QDateTime from;
        QList<int> workdays;
        // An end before the start gives 0, not a negative count.
        QDateTime to;
        int count;
    };
    const QDateTime friday = local(2026, 3, 6, 15, 0);
    // From Friday the 6th, the weekend is skipped and Monday gives 1. Tuesday 03:59 still belongs
    // to Monday, so it stays 1; at 04:00 Tuesday begins and makes 2. The clock-change rows repeat
    // this across a 23-hour and a 25-hour day, where adding fixed 24-hour steps would miss the
    // 04:00 limit by an hour.
    const Case cases[] = {
        {"Friday to Monday", friday, weekdays, local(2026, 3, 9, 10, 0), 1},
        {"Friday to Tuesday 03:59", friday, weekdays, local(2026, 3, 10, 3, 59), 1},
        {"Friday to Tuesday 04:00", friday, weekdays, local(2026, 3, 10, 4, 0), 2},
        {"Friday to a week later stops at two", friday, weekdays, local(2026, 3, 13, 10, 0), 2},
        {"Wednesday 02:00 is Tuesday: Thursday 03:59", local(2026, 3, 11, 2, 0), weekdays, local(2026, 3, 12, 3, 59), 1},
        {"Wednesday 02:00 is Tuesday: Thursday 04:00", local(2026, 3, 11, 2, 0), weekdays, local(2026, 3, 12, 4, 0), 2},
        {"same day", local(2026, 3, 9, 5, 0), weekdays, local(2026, 3, 10, 3, 0), 0},
        {"from after to", local(2026, 3, 12, 10, 0), weekdays, local(2026, 3, 9, 10, 0), 0},
        {"no workday list: every day counts", friday, {}, local(2026, 3, 7, 10, 0), 1},
        {"no workday list: two calendar days", friday, {}, local(2026, 3, 8, 4, 0), 2},
        {"weekend only: Friday to Monday", friday, {1, 7}, local(2026, 3, 9, 10, 0), 2},
        {"no workday in between", friday, {4}, local(2026, 3, 10, 10, 0), 0},
        {"into summer time: Tuesday 03:59", local(2026, 3, 27, 15, 0), weekdays, local(2026, 3, 31, 3, 59), 1},
        {"into summer time: Tuesday 04:00", local(2026, 3, 27, 15, 0), weekdays, local(2026, 3, 31, 4, 0), 2},
        {"into winter time: Tuesday 03:59", local(2026, 10, 23, 15, 0), weekdays, local(2026, 10, 27, 3, 59), 1},
        {"into winter time: Tuesday 04:00", local(2026, 10, 23, 15, 0), weekdays, local(2026, 10, 27, 4, 0), 2},
        {"the short night counts for Saturday", local(2026, 3, 29, 3, 30), {}, local(2026, 3, 30, 4, 0), 2},
    };
    // The row's name is printed on failure, since the two counts alone would not tell which case
    // it was.
    for (const Case& c : cases)
        EXPECT_EQ(workdaysBetween(c.from, c.workdays, c.to), c.count) << c.name;
}
