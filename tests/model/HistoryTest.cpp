/*
 * Runs History against files written into the data folder of a TestRuntime whose clock is set by
 * the test. That clock decides which day is today and how far back a window of days reaches, so
 * the expected lists follow from the date given to it. The tests write day files, seen logs and
 * API logs for named days, ask History, and compare whole values. Decoded past days stay in a
 * cache that outlives a single TestRuntime, so tests that depend on it empty it first. Writing a
 * day file directly leaves that cache as it is, which lets a test tell a remembered day from one
 * read again.
 */
#include "DayDataSupport.h"
#include "model/AppState.h"
#include "model/FileHelpers.h"
#include "model/History.h"
#include "model/SeenLog.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

const QString kChrome = QStringLiteral("com.google.Chrome");

// The bytes in extra go in raw after the encoded entries, so a test can add lines that line()
// would not produce, or end the log without a newline.
void writeSeen(TestRuntime& t, const QString& key, const QList<SeenEntry>& entries, const QByteArray& extra = {})
{
    QByteArray bytes;
    for (const auto& e : entries)
        bytes += e.line() + '\n';
    writeFile(t.rt().dataPath(QStringLiteral("seen/") + key + QStringLiteral(".jsonl")), bytes + extra);
}

// Names each place by its address, else its title, else its app, so that one list of strings can
// check both the order and the kind of place. An entry without an address but with the title
// "Notes" shows up as "Notes".
QList<QString> urlsOf(const QList<DayEntry>& list)
{
    QList<QString> out;
    for (const auto& e : list)
        out.append(e.url.value_or(e.title.value_or(e.app)));
    return out;
}

} // namespace

TEST(History, DayNamesGoBackByCalendarDaysFromTheFourOClockDay)
{
    // The clock goes back four hours before the date is taken: 1 March at 03:00 becomes 28
    // February at 23:00, so two days are the 28th and the 27th. Asking for zero days gives an
    // empty list.
    const struct {
        QDateTime now;
        int n;
        QList<QString> keys;
    } cases[] = {
        {local(2026, 5, 20, 10, 0), 3, {"2026-05-20", "2026-05-19", "2026-05-18"}},
        {local(2026, 5, 21, 2, 0), 1, {"2026-05-20"}},
        {local(2026, 3, 1, 3, 0), 2, {"2026-02-28", "2026-02-27"}},
        // Across the spring clock change in Berlin.
        {local(2026, 3, 30, 3, 30), 3, {"2026-03-29", "2026-03-28", "2026-03-27"}},
        {local(2026, 5, 20, 10, 0), 0, {}},
    };
    for (const auto& c : cases) {
        TestRuntime t(c.now);
        EXPECT_EQ(History::dayNames(t.rt(), c.n), c.keys) << c.now.toString(Qt::ISODate).toStdString();
    }
}

TEST(History, LoadDayCachesOnlyPastDaysAndRetriesBadFiles)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    // Without this, days left by an earlier test in the same process could still be in memory.
    History::clearDayCache();
    // The two versions differ only in the thread id, so comparing whole files shows which version
    // was returned.
    const DayFile one{{entry(local(2026, 5, 19, 9, 0), threadMatch("a"))}, {}};
    const DayFile two{{entry(local(2026, 5, 19, 9, 0), threadMatch("b"))}, {}};

    // Today: always read from disk.
    writeDay(t, "2026-05-20", one);
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-20"), one);
    writeDay(t, "2026-05-20", two);
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-20"), two);

    // A past day: decoded once, kept until the cache is emptied.
    writeDay(t, "2026-05-19", one);
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-19"), one);
    writeDay(t, "2026-05-19", two);
    // The file now holds two, so getting one back proves that this answer came from memory.
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-19"), one);
    History::clearDayCache();
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-19"), two);

    // A past day that does not decode gives nothing and is read again next time.
    writeFile(dayPath(t, "2026-05-18"), "{\"entries\":[]}");
    EXPECT_FALSE(History::loadDay(t.rt(), "2026-05-18"));
    writeDay(t, "2026-05-18", one);
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-18"), one);
    // A day without any file gives the same empty result as a file that does not decode.
    EXPECT_FALSE(History::loadDay(t.rt(), "2026-05-17"));

    // Another data folder in the same process never sees these days.
    TestRuntime other(local(2026, 5, 20, 10, 0));
    // The first folder has a day with an entry in the cache under this same name. A cache keyed by
    // the day alone would return that day here instead of the empty one.
    writeDay(other, "2026-05-19", DayFile{});
    EXPECT_EQ(History::loadDay(other.rt(), "2026-05-19"), DayFile{});
}

TEST(History, OnlyTheLastTwoWeeksAreKeptAndADayGoesWhenItsFilesChange)
{
    History::clearDayCache();
    TestRuntime t(local(2026, 5, 20, 10, 0));
    const DayFile one{{entry(local(2026, 5, 1, 9, 0), threadMatch("a"))}, {}};
    const DayFile two{{entry(local(2026, 5, 1, 9, 0), threadMatch("b"))}, {}};
    // Writes one, loads, overwrites with two and loads again. A pair of (one, one) means the
    // second load came from the cache, (one, two) that it came from the disk. Each call needs a
    // day that is not cached yet, or the first load would already be old.
    const auto reads = [&](const QString& day) {
        writeDay(t, day, one);
        const DayFile first = *History::loadDay(t.rt(), day);
        writeDay(t, day, two);
        return std::make_pair(first, *History::loadDay(t.rt(), day));
    };
    // 7 May is the oldest of the fourteen days: kept. 6 May is older: read anew each time.
    EXPECT_EQ(History::oldestKeptDay(t.rt()), "2026-05-07");
    // Today counts as the first of the fourteen days: 20 May less 13 is 7 May.
    EXPECT_EQ(reads("2026-05-07"), std::make_pair(one, one));
    EXPECT_EQ(reads("2026-05-06"), std::make_pair(one, two));

    // A writer of a day's files drops it; the day's thread times follow.
    writeSeen(t, "2026-05-07", {seen(local(2026, 5, 1, 9, 0), 40)});
    // The file on disk already holds thread b, but the cached day still holds a, and the thread
    // times are worked out from the cached one. The seen line starts at the same moment as the
    // entry, which is what joins them.
    const History::DayWithTimes before = History::loadDayWithTimes(t.rt(), "2026-05-07");
    ASSERT_EQ(before.threads.size(), 1);
    EXPECT_EQ(before.threads[0].threadID, "a");
    // A kept day has a version other than 0. It stays the same while the day is kept and changes
    // once the day is dropped and read again, so two equal non-zero versions mean the same
    // content.
    EXPECT_NE(before.version, 0u);
    EXPECT_EQ(History::loadDayWithTimes(t.rt(), "2026-05-07").version, before.version);
    // Dropping the day makes the next load take both the entries and the thread times from disk,
    // so thread b appears at last.
    History::dropDay(t.rt(), "2026-05-07");
    const History::DayWithTimes after = History::loadDayWithTimes(t.rt(), "2026-05-07");
    EXPECT_EQ(after.file, two);
    ASSERT_EQ(after.threads.size(), 1);
    EXPECT_EQ(after.threads[0].threadID, "b");
    EXPECT_NE(after.version, before.version);

    // A day that leaves the window as the clock moves on is no longer kept.
    t.clock.set(local(2026, 5, 21, 10, 0));
    // With the clock on 21 May the window starts at 8 May, which leaves 7 May just outside.
    writeDay(t, "2026-05-08", one);
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-08"), one);
    writeDay(t, "2026-05-07", one);
    // The copy of this day loaded before the clock moved was two. Getting one shows that the old
    // copy is no longer used, although nothing dropped it by name.
    EXPECT_EQ(History::loadDay(t.rt(), "2026-05-07"), one);
    EXPECT_EQ(History::loadDayWithTimes(t.rt(), "2026-05-07").version, 0u);
    History::clearDayCache();
}

TEST(History, LineLogsSkipLinesThatDoNotDecode)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    const SeenEntry a = seen(local(2026, 5, 20, 9, 0), 30);
    const SeenEntry b = seen(local(2026, 5, 20, 9, 1), 40, "Editor", "org.example.editor");
    // A line with bytes that are not UTF-8 costs that line only, not the whole log.
    QByteArray broken = seen(local(2026, 5, 20, 9, 2), 5, "Bad name").line();
    // The byte is swapped in after encoding, because 0xff cannot occur in valid UTF-8 text.
    broken.replace("Bad name", "Bad \xff name");
    writeSeen(t, "2026-05-20", {a},
              "\n\nnot json\n{\"start\":\"2026-05-20T07:00:00.5Z\"}\n" + broken + "\n" + b.line());
    // The good lines stand on both sides of the bad ones, so this also checks that reading goes on
    // after a failure and that a last line without a newline counts.
    EXPECT_EQ(History::readSeen(t.rt(), "2026-05-20"), (QList<SeenEntry>{a, b}));
    EXPECT_TRUE(History::readSeen(t.rt(), "2026-05-19").isEmpty());

    ClaudeLogLine l{local(2026, 5, 20, 9, 0), "m", "sort", "sent", "answer", 10, 20, 300};
    writeFile(t.rt().dataPath("api-log/2026-05-20.jsonl"),
              l.line() + "\n" + "{\"at\":\"2026-05-20T07:00:00Z\",\"model\":\"m\"}\n" + l.line() + "\n");
    // The line with only a time and a model is skipped. The two equal lines both stay, as log
    // lines are not merged.
    EXPECT_EQ(History::readApiLog(t.rt(), "2026-05-20"), (QList<ClaudeLogLine>{l, l}));
    EXPECT_TRUE(History::readApiLog(t.rt(), "2026-05-19").isEmpty());
}

TEST(History, RecentPlacesTakeTodayAndTheLatestEarlierDayWithEntries)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    History::clearDayCache();
    const auto at = [](int day, int minute) { return local(2026, 5, day, 9, minute); };

    // Only entries eight days back: nothing.
    writeDay(t, "2026-05-12", DayFile{{entry(at(12, 0), threadMatch("a"), "old.example/x")}, {}});
    EXPECT_TRUE(History::recentPlaces(t.rt(), 5).isEmpty());

    // Today only.
    writeDay(t, "2026-05-20", DayFile{{entry(at(20, 0), threadMatch("a"), "today.example/1")}, {}});
    auto places = History::recentPlaces(t.rt(), 5);
    EXPECT_EQ(urlsOf(places.value("a")), (QList<QString>{"today.example/1"}));

    // Today plus the newest earlier day that has entries; an empty day file in between
    // is passed over, and older days are not read.
    writeDay(t, "2026-05-19", DayFile{});
    // Places were already asked for twice before these files existed. If a missing past day were
    // remembered as missing, they would stay unseen.
    writeDay(t, "2026-05-17",
             DayFile{{entry(at(17, 0), threadMatch("a"), "today.example/1"),
                      entry(at(17, 1), threadMatch("b"), std::nullopt, std::nullopt, "Terminal", "term"),
                      entry(at(17, 2), threadMatch("a"), "earlier.example/2")},
                     {}});
    writeDay(t, "2026-05-15", DayFile{{entry(at(15, 0), threadMatch("c"), "older.example")}, {}});
    // The not-work and new entries belong to no thread, so they give no place. The address at 9:00
    // comes back at 9:04 and takes its rank from the later visit, ahead of "Notes" at 9:01.
    writeDay(t, "2026-05-20",
             DayFile{{entry(at(20, 0), threadMatch("a"), "today.example/1"),
                      entry(at(20, 1), threadMatch("a"), std::nullopt, "Notes"),
                      entry(at(20, 2), kindMatch(Match::Kind::notWork), "news.example"),
                      entry(at(20, 3), kindMatch(Match::Kind::new_), "new.example"),
                      entry(at(20, 4), threadMatch("a"), "today.example/1"),
                      entry(at(20, 5), threadMatch("a"), "today.example/3")},
                     {}});
    places = History::recentPlaces(t.rt(), 3);
    // Threads a and b only: 17 May is the earlier day chosen, so thread c from 15 May does not
    // appear.
    EXPECT_EQ(places.size(), 2);
    // Newest distinct places first; the same address seen on an earlier day is listed once.
    EXPECT_EQ(urlsOf(places.value("a")), (QList<QString>{"today.example/3", "today.example/1", "Notes"}));
    // The limit holds for each thread on its own. Thread a fills its three places from today
    // alone, and b still gets its one from 17 May.
    const auto& b = places.value("b");
    ASSERT_EQ(b.size(), 1);
    // An entry with neither address nor title is still a place, known by its app.
    EXPECT_EQ(b[0].app, "Terminal");
    EXPECT_EQ(b[0].start, at(17, 1));

    // One more place lets the earlier day in for thread a. Its "today.example/1" is already
    // listed, so "earlier.example/2" takes the fourth place.
    places = History::recentPlaces(t.rt(), 4);
    EXPECT_EQ(urlsOf(places.value("a")),
              (QList<QString>{"today.example/3", "today.example/1", "Notes", "earlier.example/2"}));
    EXPECT_TRUE(History::recentPlaces(t.rt(), 0).isEmpty());
}

TEST(History, RecentTitlesCleanTitlesAndLeaveOutNeverNotedApps)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    History::clearDayCache();
    const auto at = [](int day, int minute) { return local(2026, 5, day, 9, minute); };
    // Cleaning takes the counter off "Budget (3)", which makes it equal to today's "Budget". Both
    // then become one item that carries the newer start.
    writeDay(t, "2026-05-18",
             DayFile{{entry(at(18, 0), threadMatch("a"), std::nullopt, "Budget (3)", "Sheets", "sheets"),
                      entry(at(18, 1), threadMatch("a"), std::nullopt, "(12)", "Mail", "mail")},
                     {}});
    writeDay(t, "2026-05-20",
             DayFile{{entry(at(20, 0), threadMatch("a"), std::nullopt, "Budget", "Sheets", "sheets"),
                      entry(at(20, 1), threadMatch("a"), std::nullopt, "Vault", "Lock", "com.apple.loginwindow"),
                      entry(at(20, 2), kindMatch(Match::Kind::unknown), std::nullopt, "Other")},
                     {}});
    const auto titles = History::recentTitles(t.rt(), 14, 12);
    // The entry of unknown kind has no thread and makes no key of its own.
    ASSERT_EQ(titles.size(), 1);
    const auto& a = titles.value("a");
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].title, "Budget");
    EXPECT_EQ(a[0].start, at(20, 0));
    // A title made only of what the cleaner removes becomes absent; the app is the key.
    EXPECT_EQ(a[1].title, std::nullopt);
    EXPECT_EQ(a[1].app, "Mail");

    // The last argument limits the titles of each thread, the one before it the days looked at.
    EXPECT_EQ(History::recentTitles(t.rt(), 14, 1).value("a").size(), 1);
    // Two days back is outside a window of two days.
    EXPECT_EQ(History::recentTitles(t.rt(), 2, 12).value("a").size(), 1);
}

TEST(History, ThreadDaysAddTheSeenSecondsOfEachEntryStart)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    const auto at = [](int minute) { return local(2026, 5, 20, 9, minute); };
    // Two lines share the start 9:00 and must be added up. The 999 seconds at 9:09 match only a
    // not-work entry and a lock screen entry, so they must not reach any total.
    writeSeen(t, "2026-05-20", {seen(at(0), 100), seen(at(0), 20), seen(at(5), 300), seen(at(9), 999)});
    const QList<DayEntry> entries{
        entry(at(0), threadMatch("a"), "x.example", std::nullopt, "Browser"),
        entry(at(5), threadMatch("b"), "y.example", std::nullopt, "Browser"),
        entry(at(7), threadMatch("a"), std::nullopt, "Doc", "Editor", "editor"),
        entry(at(8), threadMatch("a"), "x.example", std::nullopt, "Browser"),
        entry(at(9), kindMatch(Match::Kind::notWork), "z.example"),
        entry(at(9), threadMatch("b"), std::nullopt, "Vault", "Lock", "com.apple.loginwindow"),
    };
    const auto days = History::threadDays(t.rt(), "2026-05-20", entries);
    // The thread with more seconds comes first, although a has the earlier entry: b has 300 and a
    // has 100 + 20 = 120.
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].threadID, "b");
    EXPECT_EQ(days[0].seconds, 300);
    EXPECT_EQ(days[1].threadID, "a");
    // The entry at 9:07 has no seen line: it adds nothing but still counts as the app and last entry.
    EXPECT_EQ(days[1].seconds, 120);
    // Browser is used at 9:00 and at 9:08 but listed once.
    EXPECT_EQ(days[1].apps, (QList<QString>{"Browser", "Editor"}));
    ASSERT_TRUE(days[1].last);
    EXPECT_EQ(days[1].last->start, at(8));

    // The seen log still has its lines here, but without entries there is no thread to give the
    // seconds to.
    EXPECT_TRUE(History::threadDays(t.rt(), "2026-05-20", std::nullopt).isEmpty());
}

TEST(History, SeenTotalsFollowAppendsAndRewritesOfTheLog)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    const QDateTime at = local(2026, 5, 20, 9, 0);
    const QList<DayEntry> entries{entry(at, threadMatch("a"))};
    // value(0) gives a default item when the list is empty, so the check does not depend on the
    // thread still being listed.
    const auto secondsOfA = [&] { return History::threadDays(t.rt(), "2026-05-20", entries).value(0).seconds; };
    // A new AppState and an empty thread list are enough here, since places come from the seen
    // log.
    const auto placesNow = [&] { return History::month(t.rt(), {}, AppState(t.rt())).places; };
    writeSeen(t, "2026-05-20", {seen(at, 10)});
    EXPECT_EQ(secondsOfA(), 10);
    EXPECT_EQ(placesNow(), 1);
    // The observer appends visits all day.
    SeenLog::appendSeen(t.rt(), seen(at, 20));
    // The append must count at once, with no flush in between. The rewrite below is waited for
    // with flush() before it is checked.
    EXPECT_EQ(secondsOfA(), 30);
    EXPECT_EQ(placesNow(), 2);
    // Forgetting the last minutes rewrites the file, here to the same size.
    rewriteLines(t.rt(), t.rt().dataPath("seen/2026-05-20.jsonl"),
                 [](QStringView line) { return line.contains(QLatin1String("\"seconds\":20")); });
    t.flush();
    // The log is one line again, as long as the one it began with. Totals remembered by file size
    // alone would give the first answer, 10, instead of 20.
    EXPECT_EQ(secondsOfA(), 20);
    EXPECT_EQ(placesNow(), 1);
    QFile::remove(t.rt().dataPath("seen/2026-05-20.jsonl"));
    // A removed log must bring the totals down to zero, not leave the last ones standing.
    EXPECT_EQ(secondsOfA(), 0);
    EXPECT_EQ(placesNow(), 0);
}

TEST(History, AppsSeenSumSecondsAndTakeTheNewestName)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    writeSeen(t, "2026-05-20", {seen(local(2026, 5, 20, 9, 0), 10, "Chrome Beta", kChrome)});
    writeSeen(t, "2026-05-19",
              {seen(local(2026, 5, 19, 9, 0), 50, "Google Chrome", kChrome),
               seen(local(2026, 5, 19, 9, 1), 30, "Editor", "editor")});
    writeSeen(t, "2026-05-12", {seen(local(2026, 5, 12, 9, 0), 500, "Editor", "editor")});
    // Seven days from 20 May reach back to 14 May, so the 500 seconds of 12 May stay out. Chrome
    // sums 10 + 50 under one key, takes its name from the newer day and comes first with the
    // larger total.
    EXPECT_EQ(History::appsSeen(t.rt(), 7),
              (QList<History::AppSeen>{{kChrome, "Chrome Beta", 60}, {"editor", "Editor", 30}}));
}

TEST(History, MonthCountsFollowTheDayKeyAndTheCalendarMonth)
{
    // Status and closing time are set apart, so that a thread can be closed without a time or open
    // with one.
    const auto closedThread = [](const QString& id, const QString& status, std::optional<QDateTime> at) {
        WorkThread w;
        w.id = id;
        w.title = id;
        w.status = status;
        w.closedAt = at;
        return w;
    };
    const struct {
        const char* what;
        QDateTime now;
        History::Month expected;
    } cases[] = {
        {"mid-month", local(2026, 5, 20, 10, 0), {2, 3, 1, 1, QLocale().monthName(5)}},
        // Before 04:00 on the first the day key is still the last day of May, while the
        // month's name and its closed threads follow the calendar.
        {"first of the month before four", local(2026, 6, 1, 2, 0), {1, 3, 1, 1, QLocale().monthName(6)}},
    };
    for (const auto& c : cases) {
        TestRuntime t(c.now);
        writeSeen(t, "2026-05-31", {seen(local(2026, 5, 31, 9, 0), 5)});
        writeSeen(t, "2026-05-20", {seen(local(2026, 5, 20, 9, 0), 5)}, "garbage\n");
        writeSeen(t, "2026-05-01", {seen(local(2026, 5, 1, 9, 0), 5)});
        writeSeen(t, "2026-04-30", {seen(local(2026, 4, 30, 9, 0), 5)});
        AppState state(t.rt());
        // The numbers differ so that a day from the wrong month shows in the sum: May gives 2 + 1
        // = 3, while 30 April would add 5 and 1 June 7.
        state.setPickUps({{"2026-05-03", 2}, {"2026-05-10", 1}, {"2026-04-30", 5}, {"2026-06-01", 7}});
        state.setClosedDays({"2026-05-02", "2026-04-29", "2026-06-01"});
        // One thread counts in each case: "may" on 20 May and "june" on 1 June. A dropped thread,
        // a closed one without a time and an open one do not count, even when their time falls in
        // the month.
        const QList<WorkThread> threads{
            closedThread("may", "closed", local(2026, 5, 10, 12, 0)),
            closedThread("june", "closed", local(2026, 6, 1, 1, 0)),
            closedThread("dropped", "dropped", c.now.addSecs(-60)),
            closedThread("undated", "closed", std::nullopt),
            closedThread("open", "open", c.now.addSecs(-60)),
        };
        EXPECT_EQ(History::month(t.rt(), threads, state), c.expected) << c.what;
    }
}
