/*
 * Checks how day files become the days, rows and week figures of a look back. The first tests call
 * ReflectData::build with a reader over a map in memory; later ones write day files and seen logs
 * into a test data folder and go through readReflectData. Entries supply a row's tabs, while its
 * seconds come separately, per thread. A day runs from 04:00 to 04:00, so 02:00 still belongs to
 * the date before, but the week's count of closed threads starts at midnight on Monday. Decoded
 * past days are kept by History beyond one read, so the tests about them clear that cache before
 * and after.
 */
#include "model/ReflectData.h"
#include "model/ReflectReading.h"

#include "model/AppState.h"
#include "model/DayFile.h"
#include "model/DayKey.h"
#include "model/DayLog.h"
#include "model/History.h"
#include "model/SeenEntry.h"
#include "model/SeenLog.h"
#include "support/TestRuntime.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Weekday and month names in these tests are British English; the time zone is Berlin.
struct ReflectTest : ::testing::Test {
    // Takes the default locale while the fixture is constructed, before SetUp changes it.
    QLocale saved;
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void TearDown() override { QLocale::setDefault(saved); }
};

WorkThread thread(const QString& id, const QString& title, const QString& status = QStringLiteral("open"))
{
    WorkThread t;
    t.id = id;
    t.title = title;
    t.status = status;
    return t;
}

// Sets the close time whatever the status is, which lets a test make a thread that was closed and
// then reopened, or dismissed, and still carries the old time.
WorkThread closedThread(const QString& id, const QDateTime& at, const QString& status = QStringLiteral("closed"))
{
    WorkThread t = thread(id, id, status);
    t.closedAt = at;
    return t;
}

// A seen-log line: `seconds` in the editor on `title` from `start`.
QByteArray visit(const QDateTime& start, qint64 seconds, const QString& title)
{
    SeenEntry seen;
    seen.start = start;
    seen.end = start.addSecs(seconds);
    seen.seconds = seconds;
    seen.app = QStringLiteral("Editor");
    seen.bundleID = QStringLiteral("org.example.Editor");
    seen.title = title;
    // Ends in a newline, so several visits can be joined into one log file.
    return seen.line() + '\n';
}

// An address makes it a browser entry, otherwise it is one of the editor. An empty `threadID`
// leaves the match without a thread. The 300 seconds only give the entry an end; they do not add
// to a row's time.
DayEntry entry(const QDateTime& start, const QString& threadID, std::optional<QString> title,
               std::optional<QString> url = std::nullopt, const QString& how = QStringLiteral("rule"))
{
    DayEntry e;
    e.start = start;
    e.end = start.addSecs(300);
    e.app = url ? QStringLiteral("Google Chrome") : QStringLiteral("Editor");
    e.bundleID = url ? QStringLiteral("com.google.Chrome") : QStringLiteral("org.example.Editor");
    e.title = std::move(title);
    e.url = std::move(url);
    e.match.how = how;
    if (!threadID.isEmpty()) {
        e.match.kind = Match::Kind::thread;
        e.match.threadID = threadID;
    }
    return e;
}

using Days = QHash<QString, ReflectData::DayRead>;

ReflectData::DayReader reader(const Days& days)
{
    // Holds its own copy of the map. A key that is not in it gives an empty DayRead, which stands
    // for a day without a file.
    return [days](const QString& key) { return days.value(key); };
}

// The 14 day keys ending at the day of `now`, newest first.
QList<QString> window(const QDateTime& now)
{
    QList<QString> keys;
    // Steps by calendar days in local time, so a clock change within the two weeks neither skips
    // nor repeats a key. With `now` before 04:00 the first key is already the day before.
    for (int k = 0; k < 14; ++k)
        keys.append(dayKey(now.toLocalTime().addDays(-k)));
    return keys;
}

QList<QString> rowIDs(const ReflectData::Day& day)
{
    QList<QString> ids;
    for (const auto& r : day.rows)
        ids.append(r.thread.id);
    return ids;
}

} // namespace

// Thursday 12 March 2026: the week began on Monday 9 March.
TEST_F(ReflectTest, TwoWeeksOfDayFilesGiveDaysRowsAndTheWeek)
{
    // Only three of the fourteen days have a file. The five days expected are these, 12, 10 and 6
    // March, and two more on which a thread was closed, 11 and 8 March.
    const QDateTime now = local(2026, 3, 12, 10, 0);

    WorkThread site = thread("site", "Website");
    WorkThread tax = closedThread("tax", local(2026, 3, 10, 15, 0)); // closed on a day with time
    tax.title = QStringLiteral("Taxes");
    WorkThread started = thread("started", "Started by Vesk");
    started.startedByTolm = local(2026, 3, 11, 3, 0); // still Tuesday's day
    const WorkThread late = closedThread("late", local(2026, 3, 11, 2, 0)); // Tuesday's day, no time
    const WorkThread done = closedThread("done", local(2026, 3, 11, 18, 0), "dropped"); // yesterday, file missing
    WorkThread reopened = closedThread("reopened", local(2026, 3, 12, 9, 0), "open"); // closed, then reopened
    const WorkThread lastWeek = closedThread("lastweek", local(2026, 3, 8, 23, 0));
    const WorkThread gone = thread("gone", "Gone", "dismissed");

    Days days;
    // Each day has its entries first and then the seconds per thread. The two are independent: the
    // three entries of `site` cover 900 seconds, yet its row must show the 1800 given here.
    days["2026-03-12"] = {QList<DayEntry>{
                              entry(local(2026, 3, 12, 9, 0), "site", "index.html"),
                              entry(local(2026, 3, 12, 9, 10), "site", std::nullopt, "https://example.org/a"),
                              entry(local(2026, 3, 12, 9, 30), "site", "index.html"), // same place, newer
                              entry(local(2026, 3, 12, 9, 40), "gone", "chat"),
                              entry(local(2026, 3, 12, 9, 50), "", "Bank", std::nullopt, "personal"),
                              entry(local(2026, 3, 12, 9, 55), "", std::nullopt, std::nullopt, "none"),
                          },
                          {{"site", 1800}, {"gone", 600}}};
    days["2026-03-10"] = {QList<DayEntry>{
                              entry(local(2026, 3, 10, 9, 0), "tax", "return.pdf"),
                              entry(local(2026, 3, 10, 10, 0), "site", "index.html"),
                              entry(local(2026, 3, 10, 23, 0), "started", "notes.txt"),
                          },
                          {{"tax", 1200}, {"site", 1200}, {"started", 300}}};
    days["2026-03-06"] = {QList<DayEntry>{entry(local(2026, 3, 6, 9, 0), "site", "index.html")}, {{"site", 5000}}};

    // The five of 6 March lie before this week's Monday, so the week has 2 + 1 = 3.
    const QMap<QString, int> pickUps{{"2026-03-06", 5}, {"2026-03-10", 2}, {"2026-03-12", 1}};
    const QList<WorkThread> threads{site, tax, started, late, done, reopened, lastWeek, gone};
    const ReflectData data = ReflectData::build(threads, pickUps, now, window(now), reader(days));

    ASSERT_EQ(data.days.size(), 5);
    const auto& today = data.days[0];
    EXPECT_EQ(today.name, "2026-03-12");
    EXPECT_EQ(today.title, "Today");
    EXPECT_EQ(today.weekday, std::optional<QString>("Thursday"));
    ASSERT_EQ(rowIDs(today), QList<QString>({"site"})) << "the dismissed thread has no row";
    EXPECT_EQ(today.rows[0].seconds, 1800);
    ASSERT_EQ(today.rows[0].tabs.size(), 2) << "one tab per place, the newest";
    // Tabs run from the newest back: index.html by its 09:30 entry, not the one of 09:00, then the
    // address of 09:10.
    EXPECT_EQ(today.rows[0].tabs[0].start, local(2026, 3, 12, 9, 30));
    EXPECT_EQ(today.rows[0].tabs[1].url, std::optional<QString>("https://example.org/a"));
    EXPECT_FALSE(today.rows[0].closed);

    const auto& yesterday = data.days[1];
    EXPECT_EQ(yesterday.title, "Yesterday");
    EXPECT_EQ(yesterday.weekday, std::optional<QString>("Wednesday"));
    ASSERT_EQ(rowIDs(yesterday), QList<QString>({"done"})) << "a closed row even without a day file";
    EXPECT_TRUE(yesterday.rows[0].closed);
    EXPECT_EQ(yesterday.rows[0].seconds, 0);

    const auto& tuesday = data.days[2];
    EXPECT_EQ(tuesday.title, "Tuesday 10 March");
    EXPECT_FALSE(tuesday.weekday);
    EXPECT_EQ(rowIDs(tuesday), QList<QString>({"tax", "site", "started", "late"}))
        << "time rows in the given order, then threads closed without time";
    EXPECT_TRUE(tuesday.rows[0].closed) << "closed on the day it had time: one row";
    EXPECT_FALSE(tuesday.rows[1].closed);
    EXPECT_TRUE(tuesday.rows[2].new_) << "started at 03:00 belongs to the day before";
    EXPECT_TRUE(tuesday.rows[3].closed) << "closed at 02:00 belongs to the day before";
    EXPECT_TRUE(tuesday.rows[3].tabs.isEmpty());

    EXPECT_EQ(data.days[3].title, "Sunday 8 March");
    EXPECT_EQ(rowIDs(data.days[3]), QList<QString>({"lastweek"}));
    EXPECT_EQ(data.days[4].title, "Friday 6 March");
    EXPECT_EQ(data.days[4].rows[0].seconds, 5000);

    // Wednesday is among the names without a file, and the list ends with today rather than
    // Sunday.
    EXPECT_EQ(data.weekNames, QSet<QString>({"2026-03-09", "2026-03-10", "2026-03-11", "2026-03-12"}));
    ASSERT_TRUE(data.week);
    const ReflectData::Week& w = *data.week;
    EXPECT_EQ(w.threads, 3) << "site, tax, started: closed rows without time do not count";
    // 1800 of today and 1200 + 1200 + 300 of Tuesday. The 600 of the dismissed thread and the 5000
    // of last Friday stay out.
    EXPECT_EQ(w.seconds, 4500);
    // Website leads with 1800 + 1200 = 3000 seconds.
    EXPECT_EQ(w.most, std::optional<QString>("Website"));
    EXPECT_EQ(w.closed, 3) << "tax, late and done; not last week's nor the reopened one";
    EXPECT_EQ(w.pickUps, 3) << "last Friday's pick-ups are outside the week";
    // Places are counted for each day anew, so index.html counts today and on Tuesday. The
    // dismissed thread's chat counts here, although its time does not count above.
    EXPECT_EQ(w.tabs, 3 + 3) << "today: index.html, the address and the chat (personal and nameless left out)";
    EXPECT_EQ(w.span, "Monday to Thursday");
}

TEST_F(ReflectTest, NoDayFilesStillNameTheWeeksDays)
{
    const QDateTime now = local(2026, 3, 11, 10, 0);
    const ReflectData data = ReflectData::build({thread("a", "A")}, {}, now, window(now), reader({}));
    EXPECT_TRUE(data.days.isEmpty());
    // With no recorded day there is no week at all, rather than one full of zeros; the names come
    // from the calendar alone.
    EXPECT_FALSE(data.week);
    EXPECT_EQ(data.weekNames, QSet<QString>({"2026-03-09", "2026-03-10", "2026-03-11"}));
}

TEST_F(ReflectTest, TheWeekAndItsSpanFollowTheFourOClockDay)
{
    struct Case {
        const char* name;
        QDateTime now;
        qsizetype keys;
        const char* span;
    };
    // `keys` is the number of days from Monday up to the day of `now`. 03:59 on Monday 9 March is
    // still Sunday the 8th, so the week is that of 2 March with all seven days. One day is named
    // alone, two are joined by "and", more by "to".
    const Case cases[] = {
        {"Monday", local(2026, 3, 9, 10, 0), 1, "Monday"},
        {"Monday 04:00", local(2026, 3, 9, 4, 0), 1, "Monday"},
        {"Monday 03:59 is still Sunday", local(2026, 3, 9, 3, 59), 7, "Monday to Sunday"},
        {"Tuesday", local(2026, 3, 10, 10, 0), 2, "Monday and Tuesday"},
        {"Tuesday 02:00 is still Monday", local(2026, 3, 10, 2, 0), 1, "Monday"},
        {"Wednesday", local(2026, 3, 11, 10, 0), 3, "Monday to Wednesday"},
        {"Sunday", local(2026, 3, 15, 23, 0), 7, "Monday to Sunday"},
        {"Sunday of the clock change", local(2026, 3, 29, 12, 0), 7, "Monday to Sunday"},
        {"Monday after the clock change", local(2026, 3, 30, 4, 30), 1, "Monday"},
    };
    for (const Case& c : cases) {
        // A thread with no time at all still makes a week, and is named the most.
        Days days;
        // All fourteen days get the same record of zero seconds, so that the cases differ through
        // `now` alone.
        for (const QString& key : window(c.now))
            days[key] = {QList<DayEntry>{}, {{"a", 0}}};
        const ReflectData data = ReflectData::build({thread("a", "A")}, {}, c.now, window(c.now), reader(days));
        EXPECT_EQ(data.weekNames.size(), c.keys) << c.name;
        ASSERT_TRUE(data.week) << c.name;
        EXPECT_EQ(data.week->span, c.span) << c.name;
        EXPECT_EQ(data.week->seconds, 0) << c.name;
        EXPECT_EQ(data.week->most, std::optional<QString>("A")) << c.name;
    }
}

TEST_F(ReflectTest, TheWeekStartsAtMidnightOfTheMondayOfTheFourOClockDay)
{
    struct Case {
        const char* name;
        QDateTime now;
        QDateTime start;
    };
    // The day of 04:00 picks the Monday, but the start is that Monday's midnight. 03:30 on 25
    // October is still Saturday the 24th, which leads to the 19th. The start must be found by
    // date: going back 6 days and 12 hours of elapsed time from 29 March 12:00 would cross the
    // clock change and end at 23:00 on the 22nd.
    const Case cases[] = {
        {"Monday 04:00", local(2026, 3, 9, 4, 0), local(2026, 3, 9, 0, 0)},
        {"Monday 03:59", local(2026, 3, 9, 3, 59), local(2026, 3, 2, 0, 0)},
        {"Sunday night", local(2026, 3, 15, 23, 59), local(2026, 3, 9, 0, 0)},
        {"winter time to summer time", local(2026, 3, 29, 12, 0), local(2026, 3, 23, 0, 0)},
        {"first Monday of summer time", local(2026, 3, 30, 9, 0), local(2026, 3, 30, 0, 0)},
        {"summer time to winter time", local(2026, 10, 25, 3, 30), local(2026, 10, 19, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReflectData::weekStart(c.now), c.start) << c.name;
}

TEST_F(ReflectTest, TheWeeksClosedCountStartsAtMondayMidnight)
{
    // A close at 01:00 on Monday stands under Sunday in the day rows, yet counts in this
    // week, as does one at 04:30; one at 23:59 on Sunday does not.
    const QDateTime now = local(2026, 3, 10, 10, 0);
    Days days;
    // A single day with time is enough for the week to exist; the closed threads have none.
    days["2026-03-10"] = {QList<DayEntry>{}, {{"a", 60}}};
    // `night` and `monday` are the two that count. `sunday` closed a minute before midnight,
    // `unknown` has no close time, and `dismissed` is ruled out by its status.
    const QList<WorkThread> threads{thread("a", "A"), closedThread("night", local(2026, 3, 9, 1, 0)),
                                    closedThread("monday", local(2026, 3, 9, 4, 30)),
                                    closedThread("sunday", local(2026, 3, 8, 23, 59)), thread("unknown", "No date", "closed"),
                                    closedThread("dismissed", local(2026, 3, 10, 9, 0), "dismissed")};
    const ReflectData data = ReflectData::build(threads, {}, now, window(now), reader(days));
    ASSERT_TRUE(data.week);
    EXPECT_EQ(data.week->closed, 2);
    EXPECT_EQ(data.days.last().name, "2026-03-08");
    // Both stand under Sunday: 23:59 by its date, 01:00 because the day lasts until 04:00.
    EXPECT_EQ(rowIDs(data.days.last()), QList<QString>({"night", "sunday"}));
}

TEST_F(ReflectTest, OfEqualTotalsTheFirstThreadInTheListIsTheMost)
{
    const QDateTime now = local(2026, 3, 10, 10, 0);
    struct Case {
        const char* name;
        QList<ReflectData::ThreadTime> monday;
        QList<ReflectData::ThreadTime> tuesday;
        const char* most;
    };
    // In the tie over two days a has 400 + 200 and b 100 + 500, 600 each. In the next case a wins
    // with 700 against 600.
    const Case cases[] = {
        {"tie on one day", {}, {{"a", 600}, {"b", 600}}, "B"},
        {"tie over two days", {{"a", 400}, {"b", 100}}, {{"b", 500}, {"a", 200}}, "B"},
        {"larger total wins", {{"a", 100}}, {{"a", 600}, {"b", 600}}, "A"},
        {"all zero", {{"a", 0}}, {{"b", 0}}, "B"},
    };
    for (const Case& c : cases) {
        Days days;
        days["2026-03-09"] = {QList<DayEntry>{}, c.monday};
        days["2026-03-10"] = {QList<DayEntry>{}, c.tuesday};
        // b comes before a in this list, while the tied day lists begin with a; so a tie settled
        // by the order in the day file would show up as "A".
        const ReflectData data =
            ReflectData::build({thread("b", "B"), thread("a", "A")}, {}, now, window(now), reader(days));
        ASSERT_TRUE(data.week) << c.name;
        EXPECT_EQ(data.week->most, std::optional<QString>(c.most)) << c.name;
    }
}

TEST_F(ReflectTest, AnUnparseableKeyIsListedByItsKeyAndLeftOutOfTheWeek)
{
    const QDateTime now = local(2026, 3, 10, 10, 0);
    Days days;
    days["2026-03-10"] = {QList<DayEntry>{}, {{"a", 60}}};
    // Both odd keys carry 900 seconds and the first also four pick-ups, so a slip into the week
    // would show in the sums. "2026-3-9" would even be this week's Monday if the missing zeros
    // were let through.
    days["not a day"] = {QList<DayEntry>{entry(local(2026, 3, 10, 9, 0), "a", "x")}, {{"a", 900}}};
    days["2026-3-9"] = {QList<DayEntry>{}, {{"a", 900}}};
    const ReflectData data = ReflectData::build({thread("a", "A")}, {{"not a day", 4}}, now,
                                                {"2026-03-10", "not a day", "2026-3-9"}, reader(days));
    // The days keep the order in which the keys were given.
    ASSERT_EQ(data.days.size(), 3);
    EXPECT_EQ(data.days[1].title, "not a day");
    EXPECT_FALSE(data.days[1].weekday);
    EXPECT_EQ(data.days[2].title, "2026-3-9");
    EXPECT_EQ(data.weekNames, QSet<QString>({"2026-03-10"}));
    ASSERT_TRUE(data.week);
    EXPECT_EQ(data.week->seconds, 60);
    EXPECT_EQ(data.week->tabs, 0);
    EXPECT_EQ(data.week->pickUps, 0);
}

TEST_F(ReflectTest, DayTitlesAndWeekdays)
{
    const QDateTime now = local(2026, 3, 10, 2, 0); // still Monday 9 March
    struct Case {
        const char* key;
        const char* title;
        std::optional<QString> weekday;
    };
    // A weekday is returned only for today and yesterday, since the longer titles already contain
    // it. 10 March is the calendar date of `now`, but at 02:00 that day has not begun, so it gets
    // a full title. 30 February does not exist and is shown as its key.
    const Case cases[] = {
        {"2026-03-09", "Today", QStringLiteral("Monday")},
        {"2026-03-08", "Yesterday", QStringLiteral("Sunday")},
        {"2026-03-07", "Saturday 7 March", std::nullopt},
        {"2026-03-10", "Tuesday 10 March", std::nullopt},
        {"2026-02-30", "2026-02-30", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReflectData::dayTitle(c.key, now), c.title) << c.key;
        EXPECT_EQ(ReflectData::weekdayName(c.key, now), c.weekday) << c.key;
    }
}

TEST_F(ReflectTest, WeekPickUpsKeepOnlyThisWeeksDays)
{
    const QMap<QString, int> all{{"2026-03-08", 3}, {"2026-03-09", 1}, {"2026-03-10", 2}};
    // 11 March is in the week but has no pick-ups; it is left out of the result, not added with a
    // zero.
    EXPECT_EQ(ReflectData::weekPickUps(all, {"2026-03-09", "2026-03-10", "2026-03-11"}),
              (QMap<QString, int>{{"2026-03-09", 1}, {"2026-03-10", 2}}));
    EXPECT_TRUE(ReflectData::weekPickUps({}, {"2026-03-09"}).isEmpty());
}

// The reader over the data folder: day files, seen logs and pick-ups as stored.
TEST_F(ReflectTest, ReadsDayFilesAndSeenLogsOfTheDataFolder)
{
    History::clearDayCache();
    TestRuntime t(local(2026, 3, 10, 11, 0));
    const QDateTime start = local(2026, 3, 9, 9, 0);
    DayFile monday;
    monday.entries.append(entry(start, "a", "plan.txt"));
    writeFile(t.rt().dataPath("days/2026-03-09.json"), monday.encode());
    // The seen log says 1500 seconds where the entry in the day file spans 300; the row has to
    // show the 1500.
    writeFile(t.rt().dataPath("seen/2026-03-09.jsonl"), visit(start, 1500, QStringLiteral("plan.txt")));
    // A day file that cannot be decoded is passed over: it yields no day and does not stop the
    // others from being read.
    writeFile(t.rt().dataPath("days/2026-03-08.json"), "not json");

    AppState state(t.rt());
    state.setPickUps({{"2026-03-09", 2}});
    const ReflectData data = readReflectData(t.rt(), {thread("a", "A")}, state);
    ASSERT_EQ(data.days.size(), 1);
    EXPECT_EQ(data.days[0].title, "Yesterday");
    EXPECT_EQ(data.days[0].rows[0].seconds, 1500);
    ASSERT_TRUE(data.week);
    EXPECT_EQ(data.week->pickUps, 2);
    EXPECT_EQ(data.week->tabs, 1);
    EXPECT_EQ(data.weekNames.size(), 2);
    History::clearDayCache();
}

// Past days are kept decoded between reads; every change to their files shows at the
// next read all the same.
TEST_F(ReflectTest, AChangeToAPastDaysFilesIsSeenByTheNextRead)
{
    History::clearDayCache();
    // 04:10 on Tuesday: Monday's day runs until 04:00 and is past.
    TestRuntime t(local(2026, 3, 10, 4, 10));
    const QDateTime morning = local(2026, 3, 9, 9, 0);
    const QDateTime late = local(2026, 3, 10, 3, 50); // still Monday's day
    DayFile monday;
    // Two places of one thread, with 1500 and 400 seconds in the seen log, so the row has 1900 and
    // lists the later place first.
    monday.entries = {entry(morning, "a", "plan.txt"), entry(late, "a", "notes.txt")};
    writeFile(t.rt().dataPath("days/2026-03-09.json"), monday.encode());
    writeFile(t.rt().dataPath("seen/2026-03-09.jsonl"),
              visit(morning, 1500, QStringLiteral("plan.txt")) + visit(late, 400, QStringLiteral("notes.txt")));
    AppState state(t.rt());
    const QList<WorkThread> threads{thread("a", "A"), thread("b", "B")};
    // Each of Monday's lines as "<thread> <seconds> <its tabs' titles>".
    const auto rowsOfMonday = [&] {
        QStringList rows;
        // Reads anew on every call, so each check sees the files as they are then. The loop may
        // run over `days` of the temporary result, because binding to a member keeps the whole
        // object alive.
        for (const ReflectData::Day& day : readReflectData(t.rt(), threads, state).days) {
            if (day.name != "2026-03-09")
                continue;
            for (const ReflectData::Row& row : day.rows) {
                QStringList titles;
                for (const DayEntry& tab : row.tabs)
                    titles << tab.title.value_or(QString());
                rows << QStringLiteral("%1 %2 %3").arg(row.thread.id).arg(row.seconds).arg(titles.join(u','));
            }
        }
        return rows;
    };
    using Rows = QStringList;
    EXPECT_EQ(rowsOfMonday(), (Rows{"a 1900 notes.txt,plan.txt"}));
    EXPECT_EQ(rowsOfMonday(), (Rows{"a 1900 notes.txt,plan.txt"})) << "read again, unchanged";

    // The late place goes to thread b, on Monday's file too.
    DayLog log(t.rt());
    Sighting notes;
    notes.app = QStringLiteral("Editor");
    notes.bundleID = QStringLiteral("org.example.Editor");
    notes.title = QStringLiteral("notes.txt");
    // The sighting itself falls on Tuesday, at 04:10. It has the app, bundle id and title of the
    // 03:50 entry, and the decision must reach that entry in Monday's file.
    notes.start = t.clock.now();
    Match toB;
    toB.kind = Match::Kind::thread;
    toB.threadID = QStringLiteral("b");
    toB.how = QStringLiteral("rule");
    // The record is what refileEntry needs later to give the place back to thread a.
    const DayLog::UndoRecord record = log.recordDecision(notes, toB);
    EXPECT_EQ(rowsOfMonday(), (Rows{"a 1500 plan.txt", "b 400 notes.txt"}));
    // And back again.
    log.refileEntry(record);
    EXPECT_EQ(rowsOfMonday(), (Rows{"a 1900 notes.txt,plan.txt"}));

    // "Forget the last 20 minutes" reaches back into Monday's files.
    const QDateTime cutoff = t.clock.now().addSecs(-20 * 60);
    // Both calls are needed: this one clears the seen log, which gives the seconds, the next one
    // the day files, which give the tabs.
    SeenLog::forgetSeenEntries(t.rt(), cutoff);
    log.forgetSince(cutoff);
    EXPECT_EQ(rowsOfMonday(), (Rows{"a 1500 plan.txt"}));
    History::clearDayCache();
}

TEST_F(ReflectTest, TodaysEntriesHeldInMemoryStandForTodaysFile)
{
    TestRuntime t(local(2026, 3, 10, 11, 0));
    const QDateTime start = local(2026, 3, 10, 9, 0);
    DayFile today;
    today.entries.append(entry(start, "a", "plan.txt"));
    writeFile(t.rt().dataPath("days/2026-03-10.json"), today.encode());
    AppState state(t.rt());
    const QList<WorkThread> threads{thread("a", "A"), thread("b", "B")};
    // `held` stands for today's entries in memory; without a value the file is read. `value(0)`
    // gives an empty day if there is none, so the loop then simply has no rows.
    const auto todaysThreads = [&](const std::optional<QList<DayEntry>>& held) {
        QStringList ids;
        for (const ReflectData::Row& row : readReflectData(t.rt(), threads, state, held).days.value(0).rows)
            ids << row.thread.id;
        return ids;
    };
    EXPECT_EQ(todaysThreads(std::nullopt), QStringList{"a"});
    // The held list takes the place of the file and is not merged with it: thread a, which is only
    // in the file, has no row.
    EXPECT_EQ(todaysThreads(QList<DayEntry>{entry(start, "b", "notes.txt")}), QStringList{"b"});
}

TEST_F(ReflectTest, ClosedOnTakesTheDayKeyOfTheClose)
{
    struct Case {
        const char* name;
        WorkThread thread;
        const char* key;
        bool closed;
    };
    // The status has to be closed or dropped, there has to be a close time, and its day key must
    // equal the one given. 04:00 sharp already belongs to the new day, so that close is not found
    // under 10 March.
    const Case cases[] = {
        {"closed that day", closedThread("a", local(2026, 3, 10, 15, 0)), "2026-03-10", true},
        {"dropped that day", closedThread("a", local(2026, 3, 10, 15, 0), "dropped"), "2026-03-10", true},
        {"closed at 02:00 is the day before", closedThread("a", local(2026, 3, 11, 2, 0)), "2026-03-10", true},
        {"closed at 04:00 is that day", closedThread("a", local(2026, 3, 11, 4, 0)), "2026-03-10", false},
        {"reopened since", closedThread("a", local(2026, 3, 10, 15, 0), "open"), "2026-03-10", false},
        {"removed", closedThread("a", local(2026, 3, 10, 15, 0), "dismissed"), "2026-03-10", false},
        {"no close time", thread("a", "A", "closed"), "2026-03-10", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReflectData::closedOn(c.thread, c.key), c.closed) << c.name;
}

TEST_F(ReflectTest, ThreadTabsKeepTheNewestEntryOfEachPlace)
{
    const QDateTime nine = local(2026, 3, 10, 9, 0);
    // Neither title nor address. Such entries of one app count as a single place, so of this one
    // and the later copy only the later is kept.
    const DayEntry nameless = entry(nine.addSecs(60), "a", std::nullopt);
    DayEntry namelessLater = nameless;
    namelessLater.start = nine.addSecs(360);
    // In order of time, as the last entry of a place is the one to keep. For a, notes.txt stays
    // with 240 and not 0, the nameless place with 360 and not 60, and the two addresses are places
    // of their own at 180 and 300. The result runs the other way, newest first.
    const QList<DayEntry> entries{
        entry(nine, "a", "notes.txt"),
        nameless,
        entry(nine.addSecs(120), "b", "notes.txt"),
        entry(nine.addSecs(180), "a", std::nullopt, "https://example.org/x"),
        entry(nine.addSecs(240), "a", "notes.txt"),
        entry(nine.addSecs(300), "a", std::nullopt, "https://example.org/y"),
        namelessLater,
    };
    QList<QDateTime> starts;
    for (const DayEntry& e : ReflectData::threadTabs("a", entries))
        starts.append(e.start);
    EXPECT_EQ(starts, QList<QDateTime>({nine.addSecs(360), nine.addSecs(300), nine.addSecs(240), nine.addSecs(180)}));
    EXPECT_TRUE(ReflectData::threadTabs("c", entries).isEmpty());
}
