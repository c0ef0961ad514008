/*
 * Checks two readings of a day's entries: the short list of recent places that belong to no
 * thread, and the number of distinct tabs. The entries are made by one helper whose defaults pass
 * the list's filters, and a test then changes just the field it is about. Results are compared by
 * title or address, in order, or as a count.
 */
#include "views/cards/DayPlaces.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

namespace {

// The entry starts at 9 o'clock plus `minute`, so a higher minute is a newer entry. No threadID is
// set, and kind and how hold values that recentNotInThread accepts.
DayEntry entry(int minute, std::optional<QString> title, std::optional<QString> url = {},
    const QString& bundleID = QStringLiteral("org.example.app"))
{
    DayEntry e;
    e.start = local(2026, 3, 10, 9, minute);
    e.app = QStringLiteral("App");
    e.bundleID = bundleID;
    e.title = std::move(title);
    e.url = std::move(url);
    e.match.kind = Match::Kind::unknown;
    e.match.how = QStringLiteral("ai");
    return e;
}

// An entry without a title shows as its address, or "-" without either. A title that is present
// but empty gives an empty string, not the address.
QStringList titles(const QList<DayEntry>& entries)
{
    QStringList out;
    for (const DayEntry& e : entries)
        out << e.title.value_or(e.url.value_or(QStringLiteral("-")));
    return out;
}

} // namespace

TEST(RecentNotInThread, EmptyGivesNothing)
{
    EXPECT_TRUE(recentNotInThread({}).isEmpty());
    EXPECT_EQ(dayTabCount({}), 0);
}

TEST(RecentNotInThread, SixNewestDistinctTitlesNewestFirst)
{
    QList<DayEntry> ten;
    // Added oldest first, 9:00 to 9:09, so the result must be both reversed and cut to six: t9
    // down to t4.
    for (int i = 0; i < 10; ++i)
        ten << entry(i, QStringLiteral("t%1").arg(i));
    EXPECT_EQ(titles(recentNotInThread(ten)), (QStringList{"t9", "t8", "t7", "t6", "t5", "t4"}));

    QList<DayEntry> same;
    // The addresses all differ, yet the shared title makes these one place; the entry kept is the
    // newest, 9:07.
    for (int i = 0; i < 8; ++i)
        same << entry(i, QStringLiteral("Same"), QStringLiteral("https://example.org/%1").arg(i));
    const QList<DayEntry> one = recentNotInThread(same);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].start, same.last().start);
}

TEST(RecentNotInThread, SkipsThreadedNotWorkQuietMediaAndKeyless)
{
    DayEntry threaded = entry(1, QStringLiteral("threaded"));
    threaded.match.threadID = QString(); // present, even empty
    DayEntry notWork = entry(2, QStringLiteral("not work"));
    notWork.match.kind = Match::Kind::notWork;
    DayEntry feed = entry(3, QStringLiteral("feed"));
    feed.match.how = QStringLiteral("feed");
    // The match fields keep their defaults here, so only the title or the address can get this one
    // skipped.
    DayEntry media = entry(4, QStringLiteral("a video"), QStringLiteral("https://www.youtube.com/watch"));
    // QString() is a title that is present, unlike std::nullopt. This entry is skipped although it
    // has an address, while `byAddress`, with no title at all, is offered by its address.
    DayEntry emptyTitle = entry(5, QString(), QStringLiteral("https://example.org/empty"));
    DayEntry neither = entry(6, std::nullopt);
    DayEntry byAddress = entry(7, std::nullopt, QStringLiteral("https://example.org/a"));
    DayEntry offered = entry(8, QStringLiteral("offered"));
    const QList<DayEntry> found
        = recentNotInThread({threaded, notWork, feed, media, emptyTitle, neither, byAddress, offered});
    EXPECT_EQ(titles(found), (QStringList{"offered", "https://example.org/a"}));
}

TEST(DayTabCount, CountsDistinctAppAndTitleKeys)
{
    DayEntry personal = entry(5, QStringLiteral("diary"));
    personal.match.how = QStringLiteral("personal");
    DayEntry feed = entry(6, QStringLiteral("feed page"));
    feed.match.how = QStringLiteral("feed");
    DayEntry talk = entry(7, QStringLiteral("chat"));
    talk.match.how = QStringLiteral("talk");
    // The bundle id is part of the key, so "Plan" in another app is a tab of its own, while the
    // second "Plan" in the same app adds nothing.
    const QList<DayEntry> entries = {
        entry(0, QStringLiteral("Plan")),
        entry(1, QStringLiteral("Plan")),                                           // same app, same title
        entry(2, QStringLiteral("Plan"), {}, QStringLiteral("org.example.other")), // other app
        entry(3, std::nullopt, QStringLiteral("https://example.org")),             // address only
        entry(4, std::nullopt),                                                    // no key
        personal, feed, talk,
        entry(8, QString()), // empty title: "<bundle id>|"
    };
    EXPECT_EQ(dayTabCount(entries), 6);
}
