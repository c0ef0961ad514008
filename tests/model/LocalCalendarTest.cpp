#include "model/DayKey.h"
#include "model/LocalCalendar.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace vesk;

namespace {

// Runs the test body in another time zone and puts Berlin back afterwards. The zone is
// not read here: whatever converts next must read it itself.
struct InZone {
    explicit InZone(const char* zone) { setenv("TZ", zone, 1); }
    ~InZone()
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

} // namespace

// The calendar must give exactly what QDateTime's own local conversion gives, around
// daylight-saving changes (whole and half hours), a skipped calendar day and the 04:00
// day start, or rows would show a different day than the rest of the program.
TEST(LocalCalendar, AgreesWithQtsLocalTimeAroundZoneChanges)
{
    struct Case {
        const char* zone;
        QDateTime around; // a change of the zone's offset, in UTC
    } cases[] = {
        {"Europe/Berlin", utc(2026, 3, 29, 1, 0)},
        {"Europe/Berlin", utc(2026, 10, 25, 1, 0)},
        {"America/St_Johns", utc(2026, 3, 8, 5, 30)},
        {"Australia/Lord_Howe", utc(2026, 4, 4, 15, 0)},
        {"Pacific/Apia", utc(2011, 12, 30, 10, 0)},
        {"UTC", utc(2026, 6, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        const InZone zone(c.zone);
        const LocalCalendar calendar(c.around);
        EXPECT_EQ(calendar.today(), c.around.toLocalTime().date()) << c.zone;
        EXPECT_EQ(calendar.sixDaysAgo(), c.around.toLocalTime().addDays(-6)) << c.zone;
        // Every 23 minutes through the day and a half either side of the change.
        for (qint64 s = -36 * 3600; s <= 36 * 3600; s += 23 * 60) {
            const QDateTime m = c.around.addSecs(s);
            const QDateTime qt = m.toLocalTime();
            const QDateTime wall = calendar.wallClock(m);
            ASSERT_EQ(calendar.date(m), qt.date()) << c.zone << " " << m.toString(Qt::ISODate).toStdString();
            ASSERT_EQ(calendar.dayDate(m), dayDate(m)) << c.zone << " " << m.toString(Qt::ISODate).toStdString();
            ASSERT_EQ(wall.date(), qt.date()) << c.zone;
            ASSERT_EQ(wall.time(), qt.time()) << c.zone;
            ASSERT_EQ(wall, m) << c.zone; // the same instant
            ASSERT_EQ(QLocale().toString(wall, u"ddd d MMM HH:mm"), QLocale().toString(qt, u"ddd d MMM HH:mm"));
        }
    }
}

TEST(LocalCalendar, MomentsOutsideTheCLibrarysRangeAndInvalidOnesGoThroughQt)
{
    const LocalCalendar calendar(utc(2026, 3, 10, 12, 0));
    for (const QDateTime& m : {utc(1960, 7, 1, 23, 30), utc(2100, 1, 1, 0, 30), QDateTime()}) {
        EXPECT_EQ(calendar.date(m), m.toLocalTime().date());
        EXPECT_EQ(calendar.dayDate(m), dayDate(m));
        EXPECT_EQ(calendar.wallClock(m).date(), m.toLocalTime().date());
    }
    EXPECT_FALSE(calendar.date(QDateTime()).isValid());
}

// Made once per refresh, a calendar reads the zone when it is made: a later one sees a
// changed zone.
TEST(LocalCalendar, ReadsTheZoneWhenMade)
{
    const QDateTime m = utc(2026, 3, 10, 23, 30);
    EXPECT_EQ(LocalCalendar(m).date(m), QDate(2026, 3, 11));
    const InZone zone("America/New_York");
    EXPECT_EQ(LocalCalendar(m).date(m), QDate(2026, 3, 10));
}
