/*
 * Pins down the text form of a moment and the key of the day it belongs to. IsoDate writes UTC
 * with whole seconds and reads back only that strict form, with offsets where the caller allows
 * them. Day keys depend on the local time zone, and the expected values are those of Berlin. The
 * zone is a setting of the whole process, so a test that changes it must put it back.
 */
#include "model/DayKey.h"
#include "model/IsoDate.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

TEST(IsoDate, FormatsUtcWholeSecondsWithZ)
{
    const auto moment = QDateTime::fromMSecsSinceEpoch(1772439300999, Qt::UTC); // 08:15:00.999
    // The 999 milliseconds are cut off, not rounded up to 08:15:01.
    EXPECT_EQ(IsoDate::format(moment), "2026-03-02T08:15:00Z");
    EXPECT_EQ(IsoDate::format(local(2026, 3, 2, 9, 15)), "2026-03-02T08:15:00Z");
}

TEST(IsoDate, AMomentOutsideFourDigitYearsStillFormatsAndNeverParses)
{
    // QDate has no year 0, so its year -1 is ISO year 0 and its year -44 is ISO year -43.
    const QList<std::pair<QDateTime, QString>> rows{
        {QDateTime(QDate(10026, 3, 5), QTime(8, 0, 7), Qt::UTC), "+10026-03-05T08:00:07Z"},
        {QDateTime(QDate(-1, 12, 31), QTime(23, 59, 59), Qt::UTC), "+0000-12-31T23:59:59Z"},
        {QDateTime(QDate(-44, 3, 15), QTime(12, 0), Qt::UTC), "-0043-03-15T12:00:00Z"},
    };
    for (const auto& [moment, text] : rows) {
        EXPECT_EQ(IsoDate::format(moment), text);
        EXPECT_FALSE(IsoDate::parse(text)) << text.toStdString();
    }
}

TEST(IsoDate, ParsesOnlyTheStrictForm)
{
    struct Case {
        const char* text;
        IsoDate::Zone zone;
        const char* expected; // nullptr: undecodable
    };
    // An offset is taken off to reach UTC: 08:15 at +01:00 is 07:15Z, and at -02:30 it is 10:45Z.
    // Impossible dates and 24:00 are refused, not carried over to the next day, and a full-width
    // digit does not pass for an ASCII one.
    const Case cases[] = {
        {"2026-03-02T08:15:00Z", IsoDate::Zone::UtcOnly, "2026-03-02T08:15:00Z"},
        {"2026-03-02T08:15:00.5Z", IsoDate::Zone::UtcOnly, nullptr},
        {"2026-03-02T08:15:00.5Z", IsoDate::Zone::UtcOrOffset, nullptr},
        {"2026-03-02", IsoDate::Zone::UtcOrOffset, nullptr},
        {"2026-03-02T08:15:00", IsoDate::Zone::UtcOnly, nullptr},
        {"2026-03-02T08:15:00+01:00", IsoDate::Zone::UtcOnly, nullptr},
        {"2026-03-02T08:15:00+01:00", IsoDate::Zone::UtcOrOffset, "2026-03-02T07:15:00Z"},
        {"2026-03-02T08:15:00-02:30", IsoDate::Zone::UtcOrOffset, "2026-03-02T10:45:00Z"},
        {"2026-02-30T08:15:00Z", IsoDate::Zone::UtcOnly, nullptr},
        {"2026-03-02T24:00:00Z", IsoDate::Zone::UtcOnly, nullptr},
        {"2026-03-02 08:15:00Z", IsoDate::Zone::UtcOnly, nullptr},
        {"２026-03-02T08:15:00Z", IsoDate::Zone::UtcOnly, nullptr},
        {"", IsoDate::Zone::UtcOnly, nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = IsoDate::parse(QString::fromUtf8(c.text), c.zone);
        if (!c.expected) {
            EXPECT_FALSE(parsed) << c.text;
        } else {
            // Must stop the test on failure, because the next line dereferences the result.
            ASSERT_TRUE(parsed) << c.text;
            EXPECT_EQ(IsoDate::format(*parsed), c.expected) << c.text;
        }
    }
}

TEST(DayKey, TurnsAtFourInTheMorning)
{
    EXPECT_EQ(dayKey(local(2026, 3, 5, 3, 59, 59)), "2026-03-04");
    EXPECT_EQ(dayKey(local(2026, 3, 5, 4, 0, 0)), "2026-03-05");
    EXPECT_EQ(dayKey(local(2026, 1, 1, 2, 0, 0)), "2025-12-31");
}

TEST(DayKey, SubtractsFourElapsedHoursAcrossDaylightSaving)
{
    // Berlin springs forward on 29 March 2026 (02:00 -> 03:00) and falls back on 25 October
    // (03:00 -> 02:00). The key is that of the moment four elapsed hours earlier, so on those
    // two days the day turns at 05:00 and at 03:00 local time.
    EXPECT_EQ(dayKey(local(2026, 3, 29, 4, 59, 59)), "2026-03-28");
    // 05:00 summer time is 03:00Z. Four hours earlier is 23:00Z, which is midnight in winter time,
    // the first moment of the 29th.
    EXPECT_EQ(dayKey(local(2026, 3, 29, 5, 0, 0)), "2026-03-29");
    // Given in UTC because 02:59:59 occurs twice that night in local time.
    EXPECT_EQ(dayKey(QDateTime(QDate(2026, 10, 25), QTime(1, 59, 59), Qt::UTC)), "2026-10-24"); // 02:59:59 CET
    EXPECT_EQ(dayKey(local(2026, 10, 25, 3, 0, 0)), "2026-10-25");
}

TEST(DayKey, FollowsAChangeOfTimeZone)
{
    // 23:30 UTC is already the next morning in Tokyo, still the evening in Berlin.
    const QDateTime moment(QDate(2026, 3, 5), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(dayKey(moment), "2026-03-05");
    // dayKey has to notice the new zone on the next call, so a zone remembered from the first call
    // would fail here.
    setenv("TZ", "Asia/Tokyo", 1);
    // In Tokyo the moment is 08:30 on 6 March, and four hours earlier is still the 6th.
    EXPECT_EQ(dayKey(moment), "2026-03-06");
    // Later tests in the same process expect Berlin time.
    setenv("TZ", "Europe/Berlin", 1);
    EXPECT_EQ(dayKey(moment), "2026-03-05");
}

TEST(DayKey, KeysBetweenTwoMoments)
{
    struct Case {
        QDateTime from;
        QDateTime to;
        QList<QString> keys;
    };
    // Both ends are included: 03:50 to 04:05 is only 15 minutes but touches two days. When from
    // lies after to, only the key of to is returned.
    const Case cases[] = {
        {local(2026, 3, 5, 9, 0), local(2026, 3, 5, 10, 0), {"2026-03-05"}},
        {local(2026, 3, 5, 3, 50), local(2026, 3, 5, 4, 5), {"2026-03-04", "2026-03-05"}},
        {local(2026, 3, 3, 12, 0), local(2026, 3, 5, 12, 0), {"2026-03-03", "2026-03-04", "2026-03-05"}},
        {local(2026, 3, 6, 12, 0), local(2026, 3, 5, 12, 0), {"2026-03-05"}}, // from after to
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayKeysBetween(c.from, c.to), c.keys) << c.from.toString(Qt::ISODate).toStdString();
}

TEST(DayKey, SetAsideStampIsLocalTime)
{
    // This is the plain clock time with its seconds, without the four-hour shift of the day key.
    EXPECT_EQ(setAsideStamp(local(2026, 3, 5, 9, 15, 2)), "2026-03-05-091502");
}
