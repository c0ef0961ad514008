/*
 * Tests the state kept in state.json: reading it with defaults, writing it on changes, and rolling
 * from one day to the next at four in the morning. TestRuntime supplies a data folder and a clock
 * the tests can move, and most checks compare the object in memory with the file on disk. Calendar
 * and stop-time rules are tried at their edges, including clock changes and other time zones.
 * Local times mean Berlin unless a test switches the zone, which affects the whole process and so
 * must be undone.
 */
#include "model/AppState.h"
#include "support/PublishedProperty.h"
#include "support/TestRuntime.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdlib>
#include <time.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Parses the file anew on every call, so a check sees what was really written and not what the
// object holds.
OrderedJson stateOnDisk(TestRuntime& t) { return OrderedJson::parse(readFile(t.rt().dataPath("state.json")).toStdString()); }

} // namespace

TEST(AppState, FirstStartWritesDefaultsForToday)
{
    TestRuntime t(local(2026, 3, 5, 9, 0));
    // Constructing is enough to write the file; no change has to be made first.
    AppState state(t.rt());
    EXPECT_EQ(state.prefs(), Preferences{});
    EXPECT_EQ(state.today(), Day::fresh(QStringLiteral("2026-03-05")));
    EXPECT_FALSE(state.yesterday());
    const auto j = stateOnDisk(t);
    EXPECT_EQ(j["today"]["date"], "2026-03-05");
    EXPECT_EQ(j["prefs"]["shortcut"], "control option space");
    // An unset yesterday is left out of the file, not written as null.
    EXPECT_FALSE(j.contains("yesterday"));
}

TEST(AppState, PreferenceDefaultsOnReading)
{
    struct Case {
        const char* prefs;
        bool setupDone;
        bool firstThreadShown;
    };
    // A missing firstThreadShown takes the value of setupDone, so someone already set up is not
    // treated as new. An explicit false wins over that. Null preferences read the same as an empty
    // object.
    const Case cases[] = {
        {R"({"setupDone":true})", true, true},
        {R"({"setupDone":true,"firstThreadShown":false})", true, false},
        {"null", false, false},
        {"{}", false, false},
    };
    for (const auto& c : cases) {
        TestRuntime t(local(2026, 3, 5, 9, 0));
        // Today needs no more than its date, and the unknown member must not make the file
        // unreadable.
        writeFile(t.rt().dataPath("state.json"),
                  QByteArray(R"({"prefs":)") + c.prefs + R"(,"today":{"date":"2026-03-05"},"unknown":1})");
        AppState state(t.rt());
        EXPECT_EQ(state.prefs().setupDone, c.setupDone) << c.prefs;
        EXPECT_EQ(state.prefs().firstThreadShown, c.firstThreadShown) << c.prefs;
        // Days count from Sunday as 1, so this is Monday to Friday; the weekend tests below rely
        // on that.
        EXPECT_EQ(state.prefs().workdays, (QList<int>{2, 3, 4, 5, 6})) << c.prefs;
        EXPECT_EQ(state.prefs().appearance, "system") << c.prefs;
    }
}

TEST(AppState, UnreadableFilesAreSetAsideAndReplacedByDefaults)
{
    // The first rows lack the required date, give a date where a full moment is needed, give text
    // where a list is needed, or are not complete JSON. Among the numbers, 4294967298 is 2^32 + 2
    // and would become a valid 2 if cut to 32 bits, and 3000000000 is above the largest int,
    // 2147483647.
    const char* bad[] = {
        R"({"today":{"closedAt":"2026-03-05T09:00:00Z"}})",
        R"({"today":{"date":"2026-03-05","closedAt":"2026-03-05"}})",
        R"({"prefs":{"workdays":"weekdays"},"today":{"date":"2026-03-05"}})",
        R"([1,2)",
        // Numbers out of range are invalid values, never wrapped into some other day.
        R"({"prefs":{"workdays":[2,1e18]},"today":{"date":"2026-03-05"}})",
        R"({"prefs":{"workdays":[4294967298]},"today":{"date":"2026-03-05"}})",
        R"({"prefs":{"workdays":[1e19]},"today":{"date":"2026-03-05"}})",
        R"({"prefs":{"workdays":[18446744073709551615]},"today":{"date":"2026-03-05"}})",
        R"({"pickUps":{"2026-03-04":3000000000},"today":{"date":"2026-03-05"}})",
    };
    for (const char* content : bad) {
        TestRuntime t(local(2026, 3, 5, 9, 0));
        writeFile(t.rt().dataPath("state.json"), content);
        AppState state(t.rt());
        // One bad value rejects the whole file; the readable parts are not kept.
        EXPECT_EQ(state.prefs(), Preferences{}) << content;
        // The old content survives under a new name, and exactly once, so the user's data is not
        // lost when defaults are written.
        EXPECT_EQ(QDir(t.rt().dataDirectory()).entryList({"state.unreadable-*.json"}).size(), 1) << content;
        EXPECT_EQ(stateOnDisk(t)["today"]["date"], "2026-03-05") << content;
    }
}

TEST(AppState, AcceptsZoneOffsetsInDates)
{
    TestRuntime t(local(2026, 3, 5, 9, 0));
    writeFile(t.rt().dataPath("state.json"),
              R"({"today":{"date":"2026-03-05","morningShownAt":"2026-03-05T09:30:00+01:00"}})");
    AppState state(t.rt());
    // Berlin is at UTC+1 on this date, so 09:30+01:00 is 09:30 local. The file is rewritten on
    // load with the same moment in UTC, 08:30Z.
    EXPECT_EQ(state.today().morningShownAt, local(2026, 3, 5, 9, 30));
    EXPECT_EQ(stateOnDisk(t)["today"]["morningShownAt"], "2026-03-05T08:30:00Z");
}

TEST(AppState, EveryPersistedChangeWritesAndYesterdayDoesNot)
{
    TestRuntime t(local(2026, 3, 5, 9, 0));
    AppState state(t.rt());
    state.editPrefs([](Preferences& p) { p.firstName = QStringLiteral("Ana"); });
    EXPECT_EQ(stateOnDisk(t)["prefs"]["firstName"], "Ana");
    state.setYesterday(Day::fresh(QStringLiteral("2026-03-04")));
    // Setting yesterday changes memory alone. It reaches the disk with the next change that
    // writes, here the pick-up below.
    EXPECT_FALSE(stateOnDisk(t).contains("yesterday"));
    state.countPickUp();
    EXPECT_EQ(stateOnDisk(t)["pickUps"]["2026-03-05"], 1);
    EXPECT_EQ(stateOnDisk(t)["yesterday"]["date"], "2026-03-04");
}

// One more would overflow a signed int, so the count stops at 2147483647 and the file gets the
// same number.
TEST(AppState, APickUpCountAtTheLargestNumberStaysThere)
{
    TestRuntime t(local(2026, 3, 5, 9, 0));
    writeFile(t.rt().dataPath("state.json"), R"({"pickUps":{"2026-03-05":2147483647},"today":{"date":"2026-03-05"}})");
    AppState state(t.rt());
    state.countPickUp();
    EXPECT_EQ(state.pickUps().value("2026-03-05"), 2147483647);
    EXPECT_EQ(stateOnDisk(t)["pickUps"]["2026-03-05"], 2147483647);
}

TEST(AppState, RollDayAcrossAWeekend)
{
    // Friday 6 March 2026, then the night, Saturday and Sunday.
    TestRuntime t(local(2026, 3, 6, 10, 0));
    AppState state(t.rt());
    // One minute before the day ends, Saturday 03:59 still belongs to Friday: it is a workday, and
    // its evening is not over.
    t.clock.set(local(2026, 3, 7, 3, 59));
    EXPECT_TRUE(state.isWorkday());
    EXPECT_TRUE(state.isNearStopTime());
    // Counted under the day that is still running, not under the calendar date.
    state.countPickUp();
    EXPECT_EQ(state.pickUps().value("2026-03-06"), 1);
    // Rolling before four changes nothing, so it can be called at any time.
    state.rollDay();
    EXPECT_EQ(state.today().date, "2026-03-06");

    // Past four the finished Friday moves to yesterday and a fresh Saturday begins; the roll also
    // writes the file.
    t.clock.set(local(2026, 3, 7, 4, 1));
    state.rollDay();
    EXPECT_EQ(state.today().date, "2026-03-07");
    EXPECT_EQ(state.yesterday()->date, "2026-03-06");
    EXPECT_EQ(stateOnDisk(t)["yesterday"]["date"], "2026-03-06");

    // Saturday was never closed: Friday stays yesterday.
    t.clock.set(local(2026, 3, 8, 5, 0));
    // An unclosed day off does not displace an existing yesterday, so the last day worked stays
    // available over the weekend.
    state.rollDay();
    EXPECT_EQ(state.yesterday()->date, "2026-03-06");

    // A closed Sunday becomes yesterday.
    state.editToday([&](Day& d) { d.closedAt = t.clock.now(); });
    t.clock.set(local(2026, 3, 9, 5, 0));
    state.rollDay();
    // Closing the day makes the difference: Sunday is a day off too, but it now replaces Friday.
    EXPECT_EQ(state.yesterday()->date, "2026-03-08");
    // The closing time belongs to the finished day and must not carry over into the new one.
    EXPECT_FALSE(state.today().closedAt);
}

TEST(AppState, RollDayFromAnUnclosedDayOffWithNoYesterday)
{
    TestRuntime t(local(2026, 3, 8, 10, 0)); // Sunday
    AppState state(t.rt());
    t.clock.set(local(2026, 3, 9, 5, 0));
    // With no earlier day to keep, even an unclosed day off becomes yesterday, in contrast to the
    // Saturday in the test above.
    state.rollDay();
    EXPECT_EQ(state.yesterday()->date, "2026-03-08");
}

TEST(AppState, ClearHistoryKeepsPreferencesAndTheDate)
{
    TestRuntime t(local(2026, 3, 5, 9, 0));
    AppState state(t.rt());
    state.editPrefs([](Preferences& p) { p.setupDone = true; });
    state.setClosedDays({QStringLiteral("2026-03-04")});
    state.setFeelings({{QStringLiteral("2026-03-04"), QStringLiteral("good")}});
    state.editToday([](Day& d) { d.feeling = QStringLiteral("good"); });
    state.clearHistory();
    EXPECT_TRUE(state.prefs().setupDone);
    EXPECT_TRUE(state.closedDays().isEmpty() && state.feelings().isEmpty() && state.pickUps().isEmpty());
    // Today is reset along with the history, so the feeling set above is gone, but the date stays
    // because the day is still running.
    EXPECT_EQ(state.today(), Day::fresh(QStringLiteral("2026-03-05")));
}

TEST(AppState, TimeOnDay)
{
    const QDateTime day = local(2026, 3, 5, 12, 0);
    struct Case {
        const char* text;
        std::optional<QDateTime> expected;
    };
    // Parts between colons that are empty or not numbers are passed over, and exactly two numbers
    // must remain: "18::00" gives 18 and 0, "9:xx:30" gives 9 and 30, while "09:00:00" leaves
    // three and fails. The two must then form a valid time, which 25:00 does not.
    const Case cases[] = {
        {"9:5", local(2026, 3, 5, 9, 5)},
        {"09:00", local(2026, 3, 5, 9, 0)},
        {"09:00:00", std::nullopt},
        {"", std::nullopt},
        {"9:xx:30", local(2026, 3, 5, 9, 30)},
        {"18::00", local(2026, 3, 5, 18, 0)},
        {"25:00", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppState::timeOnDay(QString::fromUtf8(c.text), day), c.expected) << c.text;
}

// Either way a configured time gives one definite moment. In October the first 02:30 is at UTC+2
// and therefore 00:30 UTC; the second would be 01:30 UTC.
TEST(AppState, TimeOnDayInADaylightSavingGapTakesTheNextMoment)
{
    // 02:30 does not exist in Berlin on 29 March 2026; 03:00 is the next moment.
    EXPECT_EQ(AppState::timeOnDay(QStringLiteral("02:30"), local(2026, 3, 29, 12, 0)), local(2026, 3, 29, 3, 0));
    // Of the repeated hour on 25 October the first 02:30 (summer time) is taken.
    EXPECT_EQ(AppState::timeOnDay(QStringLiteral("02:30"), local(2026, 10, 25, 12, 0)),
              QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
}

namespace {

// Runs the test body in another time zone and puts Berlin back afterwards.
class InZone {
public:
    explicit InZone(const char* zone)
    {
        // Setting the variable is not enough: tzset makes the C library read it again, so that
        // later local times use the new zone.
        setenv("TZ", zone, 1);
        tzset();
    }
    // Goes back to Berlin whatever was set before. As a destructor it also runs when a failed
    // ASSERT leaves the test early, so later tests keep their zone.
    ~InZone()
    {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
};

} // namespace

TEST(AppState, TimeOnDayInAGapThatStartsAtMidnightTakesTheSameDaysFirstMoment)
{
    // In Santiago the clocks go from 00:00 straight to 01:00 on 6 September 2026 (04:00 UTC).
    const InZone santiago("America/Santiago");
    // 15:00 UTC is noon in Santiago, well inside the local day that is asked about.
    const QDateTime day(QDate(2026, 9, 6), QTime(15, 0), Qt::UTC);
    // The moment of the jump: 00:00 at UTC-4 and 01:00 at UTC-3 are both 04:00 UTC.
    const QDateTime firstMoment(QDate(2026, 9, 6), QTime(4, 0), Qt::UTC);
    // Times inside the gap must move forward to its end and not back into 5 September, which would
    // put them on the wrong day.
    for (const char* time : {"00:00", "00:30", "00:59"})
        EXPECT_EQ(AppState::timeOnDay(QString::fromLatin1(time), day), firstMoment) << time;
    // 01:00 exists on this day and is the same instant as the end of the gap. By 09:00 the offset
    // is UTC-3, which gives 12:00 UTC.
    EXPECT_EQ(AppState::timeOnDay(QStringLiteral("01:00"), day), firstMoment);
    EXPECT_EQ(AppState::timeOnDay(QStringLiteral("09:00"), day), QDateTime(QDate(2026, 9, 6), QTime(12, 0), Qt::UTC));
    // The evening before still runs on winter time.
    EXPECT_EQ(AppState::timeOnDay(QStringLiteral("23:30"), QDateTime(QDate(2026, 9, 5), QTime(15, 0), Qt::UTC)),
              QDateTime(QDate(2026, 9, 6), QTime(3, 30), Qt::UTC));
}

TEST(AppState, NearStopTime)
{
    TestRuntime t(local(2026, 3, 5, 16, 59)); // Thursday
    AppState state(t.rt());
    // The default stop time is 18:00 and "near" begins an hour earlier, so 16:59 is just outside
    // and 17:00 is in.
    EXPECT_FALSE(state.isNearStopTime());
    t.clock.set(local(2026, 3, 5, 17, 0));
    EXPECT_TRUE(state.isNearStopTime());
    // Stays true past midnight until the day ends at four.
    t.clock.set(local(2026, 3, 6, 3, 59));
    EXPECT_TRUE(state.isNearStopTime());

    t.clock.set(local(2026, 3, 7, 19, 0)); // Saturday
    // Without the roll the state would still hold Thursday as its day. On a day off the stop time
    // does not count, even at 19:00.
    state.rollDay();
    EXPECT_FALSE(state.isNearStopTime());
    // Once the evening has been shown, the day counts as near its stop time even on a day off.
    state.editToday([&](Day& d) { d.eveningShownAt = t.clock.now(); });
    EXPECT_TRUE(state.isNearStopTime());
}

TEST(AppState, TheStopTimeFollowsTheSettingTheDayAndTheZone)
{
    TestRuntime t(local(2026, 3, 5, 17, 30)); // Thursday, stop time 18:00
    AppState state(t.rt());
    EXPECT_EQ(state.stopTimeToday(t.clock.now()), local(2026, 3, 5, 18, 0));
    EXPECT_FALSE(state.isPastStopTime());
    state.editPrefs([](Preferences& p) {
        p.setupDone = true;
        p.stopTime = QStringLiteral("17:15");
    });
    // The clock has not moved: 17:30 is past the new 17:15, so the setting takes effect at once.
    EXPECT_TRUE(state.isPastStopTime());
    t.clock.set(local(2026, 3, 6, 9, 0));
    // No roll happened here, so the date comes from the moment passed in and not from the stored
    // day.
    EXPECT_EQ(state.stopTimeToday(t.clock.now()), local(2026, 3, 6, 17, 15));
    {
        // Same day, another zone: 17:15 there.
        const InZone london("Europe/London");
        // London is on UTC in March, so 17:15 there is 17:15 UTC, an hour later than in Berlin.
        // The zone must be looked up on each call, not remembered.
        EXPECT_EQ(state.stopTimeToday(t.clock.now()), QDateTime(QDate(2026, 3, 6), QTime(17, 15), Qt::UTC));
    }
    // The block above has ended and put Berlin back, so the first answer returns.
    EXPECT_EQ(state.stopTimeToday(t.clock.now()), local(2026, 3, 6, 17, 15));
}

// The views read these fields by name and refresh on their notifications, so a field that changes
// silently would leave old values on screen.
TEST(AppState, PublishedFieldsAreReadableAndAnnounceTheirChanges)
{
    TestRuntime t;
    AppState state(t.rt());
    const auto text = [](const char* s) { return QString::fromUtf8(s); };
    Day before;
    before.date = text("2026-03-04");
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void(const QVariant&)> expect;
    };
    // The rows share one state, but each changes a field of its own, so their order does not
    // matter. They also show what a view gets: days and preferences arrive as maps, with defaults
    // such as the start time filled in.
    const Case cases[] = {
        {"prefs", [&] { state.editPrefs([](Preferences& p) { p.firstName = QStringLiteral("Ada"); }); },
         [&](const QVariant& v) {
             EXPECT_EQ(v.toMap().value("firstName"), text("Ada"));
             EXPECT_EQ(v.toMap().value("startTime"), text("09:00"));
         }},
        {"today", [&] { state.editToday([](Day& d) { d.feeling = QStringLiteral("fine"); }); },
         [&](const QVariant& v) { EXPECT_EQ(v.toMap().value("feeling"), text("fine")); }},
        {"yesterday", [&] { state.setYesterday(before); },
         [&](const QVariant& v) { EXPECT_EQ(v.toMap().value("date"), text("2026-03-04")); }},
        {"closedDays", [&] { state.setClosedDays({text("2026-03-04")}); },
         [&](const QVariant& v) { EXPECT_EQ(v.toStringList(), QStringList{text("2026-03-04")}); }},
        {"pickUps", [&] { state.setPickUps({{text("2026-03-04"), 2}}); },
         [&](const QVariant& v) { EXPECT_EQ(v.toMap().value("2026-03-04").toInt(), 2); }},
        {"feelings", [&] { state.setFeelings({{text("2026-03-04"), text("heavy")}}); },
         [&](const QVariant& v) { EXPECT_EQ(v.toMap().value("2026-03-04"), text("heavy")); }},
        {"recordingShortcut", [&] { state.setRecordingShortcut(true); },
         [&](const QVariant& v) { EXPECT_TRUE(v.toBool()); }},
        {"lastMissed", [&] { state.setLastMissed(text("Could not open that tab")); },
         [&](const QVariant& v) { EXPECT_EQ(v, text("Could not open that tab")); }},
        {"shortcutProblem", [&] { state.setShortcutProblem(text("taken")); },
         [&](const QVariant& v) { EXPECT_EQ(v, text("taken")); }},
    };
    for (const auto& c : cases) {
        // Created before the change, as it can count just the notifications sent while it exists.
        PublishedProperty property(state, c.name);
        ASSERT_TRUE(property.published()) << c.name;
        c.change();
        EXPECT_GE(property.notified(), 1) << c.name;
        c.expect(property.read());
    }
    // The views may switch recording on and off themselves; a missing day reads as null.
    PublishedProperty recording(state, "recordingShortcut");
    // The table left recording switched on, so writing false is a real change and must notify
    // exactly once.
    EXPECT_TRUE(recording.write(false));
    EXPECT_FALSE(state.recordingShortcut());
    EXPECT_EQ(recording.notified(), 1);
    state.setYesterday(std::nullopt);
    // Yesterday was set by the table, so this shows that clearing it reaches the views.
    EXPECT_TRUE(PublishedProperty(state, "yesterday").read().isNull());
}
