/*
 * Checks that nextDayBoundary returns the next 04:00 of local time strictly after a given moment,
 * as a UTC value. The cases sit around four o'clock, the end of the year and both clock changes in
 * Berlin.
 */
#include "model/DayBoundary.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

TEST(DayBoundary, IsTheNextFourOClockOnTheWallClock)
{
    // Berlin springs forward on 29 March 2026 (02:00 -> 03:00) and falls back on
    // 25 October 2026 (03:00 -> 02:00).
    struct Case {
        const char* name;
        QDateTime moment;
        QDateTime expected;
    };
    // A moment at exactly 04:00 belongs to the new day, so its boundary is a day later. Both
    // passes of the repeated hour read 02:30 locally but are an hour apart in UTC, and both must
    // lead to the same 04:00, which is 03:00 UTC.
    const Case cases[] = {
        {"ordinary morning", local(2026, 3, 5, 10, 0), local(2026, 3, 6, 4, 0)},
        {"just before four", local(2026, 3, 5, 3, 59, 59), local(2026, 3, 5, 4, 0)},
        {"at four", local(2026, 3, 5, 4, 0), local(2026, 3, 6, 4, 0)},
        {"late evening", local(2026, 3, 5, 23, 30), local(2026, 3, 6, 4, 0)},
        {"year end", local(2026, 12, 31, 22, 0), local(2027, 1, 1, 4, 0)},
        {"day before clocks go forward", local(2026, 3, 28, 12, 0), local(2026, 3, 29, 4, 0)},
        {"night clocks go forward", local(2026, 3, 29, 3, 30), local(2026, 3, 29, 4, 0)},
        // The day key still reads Saturday until 05:00; 04:00 that Sunday is past.
        {"hour after four on the short day", local(2026, 3, 29, 4, 30), local(2026, 3, 30, 4, 0)},
        {"short day", local(2026, 3, 29, 12, 0), local(2026, 3, 30, 4, 0)},
        {"day before clocks go back", local(2026, 10, 24, 12, 0), local(2026, 10, 25, 4, 0)},
        {"first pass of the repeated hour", QDateTime::fromString("2026-10-25T00:30:00Z", Qt::ISODate),
         local(2026, 10, 25, 4, 0)},
        {"second pass of the repeated hour", QDateTime::fromString("2026-10-25T01:30:00Z", Qt::ISODate),
         local(2026, 10, 25, 4, 0)},
        {"long day", local(2026, 10, 25, 12, 0), local(2026, 10, 26, 4, 0)},
    };
    for (const auto& c : cases) {
        const QDateTime got = nextDayBoundary(c.moment);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_GT(got, c.moment) << c.name;
        // Checked apart from the table, so a wrong expected value there could not hide a boundary
        // that is off by the clock change.
        EXPECT_EQ(got.toLocalTime().time(), QTime(4, 0)) << c.name;
        // Comparing two QDateTime values compares instants, so a local result would pass the
        // checks above unnoticed.
        EXPECT_EQ(got.timeSpec(), Qt::UTC) << c.name;
    }
    // Adding 28 hours to the start of the day before the clocks go back would stop at 03:00.
    EXPECT_EQ(nextDayBoundary(local(2026, 10, 24, 12, 0)).toUTC(), QDateTime::fromString("2026-10-25T03:00:00Z", Qt::ISODate));
}
