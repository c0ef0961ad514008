/*
 * Checks how a WorkThread reads a list of DayEntry values: which entries stand for it, when it was
 * last active and where its present stretch began, then how one entry yields a tab key and a
 * location. The helpers at the top put each time on one fixed day and fill in the fields a case
 * does not care about, so a table row states just threads, times and kinds. Most tests walk such a
 * table and print the case name on failure. No state passes from one test to another, so a row can
 * be added or moved freely.
 */
#include "model/DayEntry.h"
#include "model/WorkThread.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

namespace {

QDateTime at(int hour, int minute, int second = 0) { return local(2026, 3, 10, hour, minute, second); }

// An end of nullopt makes an entry that is still open. An empty thread name leaves threadID unset
// instead of storing an empty string, and that is how the stretch cases get both a not-work entry
// and a thread match without an id.
DayEntry entry(const QString& thread, QDateTime start, std::optional<QDateTime> end,
    Match::Kind kind = Match::Kind::thread)
{
    DayEntry e;
    e.start = start;
    e.end = end;
    e.app = QStringLiteral("Mail");
    e.bundleID = QStringLiteral("org.example.mail");
    e.match.kind = kind;
    if (!thread.isEmpty())
        e.match.threadID = thread;
    e.match.how = QStringLiteral("rule");
    return e;
}

// The default id is the "t1" that the entries below use. Last place and last touch stay unset, so
// a test that needs either sets it on its own copy.
WorkThread thread(const QString& id = QStringLiteral("t1"))
{
    WorkThread t;
    t.id = id;
    t.title = QStringLiteral("Quarterly plan");
    return t;
}

} // namespace

// The last place is set on purpose: once there are entries it must add nothing. The one entry
// belongs to another thread and still comes back, so the list is not filtered by id. With neither
// entries nor a last place the result is an empty list.
TEST(ThreadEntries, GivenEntriesComeBackUnchanged)
{
    WorkThread t = thread();
    t.lastLocation = WorkThread::Location{QStringLiteral("Files"), {}, {}, {}, at(9, 0), {}, {}};
    const QList<DayEntry> others{entry(QStringLiteral("other"), at(10, 0), at(10, 5))};
    EXPECT_EQ(t.threadEntries(others), others);
    EXPECT_TRUE(thread().threadEntries({}).isEmpty());
}

TEST(ThreadEntries, LastPlaceStandsInForNoEntries)
{
    WorkThread t = thread();
    // Filled by position: app, no bundle ID, title, address and time, then two values that the
    // checks below do not look for in the entry.
    t.lastLocation = WorkThread::Location{QStringLiteral("Files"), std::nullopt, QStringLiteral("Budget.ods"),
        QStringLiteral("example.com/a"), at(9, 0), QStringLiteral("/home/u/Budget.ods"), true};
    const QList<DayEntry> got = t.threadEntries({});
    ASSERT_EQ(got.size(), 1);
    const DayEntry& e = got.first();
    EXPECT_EQ(e.start, at(9, 0));
    EXPECT_FALSE(e.end);
    EXPECT_EQ(e.app, QStringLiteral("Files"));
    EXPECT_EQ(e.bundleID, QString());
    EXPECT_EQ(e.title, QStringLiteral("Budget.ods"));
    EXPECT_EQ(e.url, QStringLiteral("example.com/a"));
    EXPECT_EQ(e.match.kind, Match::Kind::thread);
    EXPECT_EQ(e.match.threadID, QStringLiteral("t1"));
    EXPECT_EQ(e.match.label, Match::Label::seen);
    EXPECT_EQ(e.match.confidence, 1.0);
    EXPECT_EQ(e.match.how, QStringLiteral("rule"));
    EXPECT_FALSE(e.match.newName || e.match.closedID || e.match.leaned);
}

// The answer is the latest moment among starts and ends, whatever the order: 9:00 to 12:00 beside
// 10:00 to 10:30 gives 12:00, although the later start is 10:00. With an empty list the last touch
// answers. Where there are entries, lastTouched is absent or earlier than they are, so no row
// settles what a later one would do.
TEST(ThreadEntries, LastActivity)
{
    const QString id = QStringLiteral("t1");
    const struct {
        const char* name;
        QList<DayEntry> entries;
        std::optional<QDateTime> lastTouched;
        std::optional<QDateTime> want;
    } cases[] = {
        {"no entries, never touched", {}, std::nullopt, std::nullopt},
        {"no entries: last touched", {}, at(8, 0), at(8, 0)},
        {"all open: the latest start", {entry(id, at(10, 0), {}), entry(id, at(11, 0), {}), entry(id, at(9, 0), {})},
            at(8, 0), at(11, 0)},
        {"an entry ending after a later start wins",
            {entry(id, at(9, 0), at(12, 0)), entry(id, at(10, 0), at(10, 30))}, std::nullopt, at(12, 0)},
        {"order does not matter", {entry(id, at(10, 0), at(10, 30)), entry(id, at(9, 0), at(12, 0))},
            std::nullopt, at(12, 0)},
        {"entries of other threads count too", {entry(QStringLiteral("x"), at(13, 0), {})}, at(8, 0), at(13, 0)},
    };
    for (const auto& c : cases) {
        WorkThread t = thread();
        t.lastTouched = c.lastTouched;
        EXPECT_EQ(t.lastActivity(c.entries), c.want) << c.name;
    }
}

// The results are those of walking back from the last entry while the older one is this thread's
// and the gap is at most 300 seconds. From 10:40 to 10:45 is 300 and joins; from 10:39:59 it is
// 301, so the stretch starts at 10:45 and the pair before it, though close together, is not
// reached.
TEST(ThreadEntries, StretchStart)
{
    const QString id = QStringLiteral("t1");
    const QString other = QStringLiteral("t2");
    const struct {
        const char* name;
        QList<DayEntry> entries;
        std::optional<QDateTime> want;
    } cases[] = {
        {"empty", {}, std::nullopt},
        {"last entry in another thread", {entry(id, at(10, 0), at(10, 20)), entry(other, at(10, 21), {})}, std::nullopt},
        {"last entry not work", {entry(id, at(10, 0), at(10, 20)), entry({}, at(10, 21), {}, Match::Kind::notWork)},
            std::nullopt},
        {"a thread match without an id", {entry({}, at(10, 21), {})}, std::nullopt},
        {"gaps of five minutes join",
            {entry(id, at(10, 0), at(10, 20)), entry(id, at(10, 25), at(10, 40)), entry(id, at(10, 45), {})},
            at(10, 0)},
        {"a gap of 300 seconds joins", {entry(id, at(10, 25), at(10, 40)), entry(id, at(10, 45), {})}, at(10, 25)},
        {"a gap of 301 seconds breaks",
            {entry(id, at(10, 0), at(10, 20)), entry(id, at(10, 25), at(10, 39, 59)), entry(id, at(10, 45), {})},
            at(10, 45)},
        {"an open older entry joins", {entry(id, at(9, 0), {}), entry(id, at(11, 0), {})}, at(9, 0)},
        {"an overlap (negative gap) joins", {entry(id, at(9, 0), at(10, 30)), entry(id, at(10, 0), {})}, at(9, 0)},
        {"another thread ends the stretch though older entries are ours again",
            {entry(id, at(9, 0), at(9, 10)), entry(other, at(9, 10), at(9, 11)), entry(id, at(9, 11), {})}, at(9, 11)},
        {"not-work ends the stretch",
            {entry(id, at(9, 0), at(9, 10)), entry({}, at(9, 10), at(9, 11), Match::Kind::notWork),
                entry(id, at(9, 11), {})},
            at(9, 11)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thread(id).stretchStart(c.entries), c.want) << c.name;
}

TEST(ThreadEntries, TabKeysAndLocations)
{
    const struct {
        const char* app;
        const char* bundleID;
        std::optional<QString> title;
        std::optional<QString> url;
        const char* key;
    } cases[] = {
        {"Mail", "org.example.mail", QStringLiteral("Inbox"), {}, "inbox"},
        {"Mail", "org.example.mail", QStringLiteral("inbox"), {}, "inbox"},
        {"Google Chrome", "", QStringLiteral(""), QStringLiteral("https://www.Example.com/a?b"), "example.com"},
        // An address stored without a scheme has no host: the short app name.
        {"Google Chrome", "", std::nullopt, QStringLiteral("www.example.com/a"), "chrome"},
        {"Files", "", std::nullopt, std::nullopt, "files"},
        {"Mail", "", QStringLiteral("ÉTÉ Ünïcode"), {}, "été ünïcode"},
    };
    for (const auto& c : cases) {
        DayEntry e = entry(QStringLiteral("t1"), at(9, 0), at(9, 5));
        e.app = QString::fromUtf8(c.app);
        e.bundleID = QString::fromUtf8(c.bundleID);
        e.title = c.title;
        e.url = c.url;
        EXPECT_EQ(e.tabKey(), QString::fromUtf8(c.key)) << c.app << " " << c.key;
        const WorkThread::Location l = e.location();
        EXPECT_EQ(l.app, e.app);
        EXPECT_EQ(l.bundleID, e.bundleID); // always present, possibly empty
        EXPECT_EQ(l.title, e.title);
        EXPECT_EQ(l.url, e.url);
        EXPECT_EQ(l.at, e.start);
        // An entry has nothing to fill these two with, so the location leaves them unset.
        EXPECT_FALSE(l.document || l.nameInside);
    }
}
