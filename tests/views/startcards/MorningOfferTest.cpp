/*
 * Builds the morning offer from hand-made inputs and checks which thread it picks, with what
 * reason, and which threads it lists in what order. Small helpers make threads, day entries and
 * totals on fixed dates, so the results don't depend on the day the tests run. Each test fills an
 * Inputs value, constructs a MorningOffer from it and reads the result; where the inputs change
 * midway, a new offer is constructed for the next check.
 */
#include "views/cards/MorningOffer.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::local;

// Qualifies for an offer unless an argument says otherwise: open, and with a last place. With
// `place` false the url is dropped too, since it lives in the place. Without `touched`,
// lastTouched stays empty while the place still gets a time.
WorkThread thread(const QString& id, std::optional<QDateTime> touched = std::nullopt,
                  const QString& status = QStringLiteral("open"), bool place = true,
                  std::optional<QString> url = std::nullopt)
{
    WorkThread t;
    t.id = id;
    t.title = id.toUpper();
    t.status = status;
    t.lastTouched = touched;
    if (place) {
        WorkThread::Location l;
        l.app = QStringLiteral("Editor");
        l.bundleID = QStringLiteral("org.example.editor");
        l.title = id;
        l.url = std::move(url);
        l.at = touched.value_or(local(2026, 3, 1, 9, 0));
        t.lastLocation = l;
    }
    return t;
}

// Match kind and thread id come from the same argument, so the two can't disagree. Passing no
// seconds leaves `end` unset, which is not the same as an entry of 0 s.
DayEntry entry(const QDateTime& start, std::optional<qint64> seconds, std::optional<QString> threadID)
{
    DayEntry e;
    e.start = start;
    if (seconds)
        e.end = start.addSecs(*seconds);
    e.app = QStringLiteral("Editor");
    e.bundleID = QStringLiteral("org.example.editor");
    e.title = QStringLiteral("x");
    e.match.kind = threadID ? Match::Kind::thread : Match::Kind::unknown;
    e.match.threadID = threadID;
    return e;
}

History::ThreadDay total(const QString& id, qint64 seconds)
{
    return History::ThreadDay{id, seconds, {}, std::nullopt};
}

// Yesterday was Wednesday 4 March 2026, closed on the evening card at 18:00.
Day yesterday(std::optional<QDateTime> closedAt = local(2026, 3, 4, 18, 0))
{
    Day d;
    d.date = QStringLiteral("2026-03-04");
    // With std::nullopt the day was never closed. That rules out a late night pick, so tests of
    // the other rules pass it to keep that one out of play.
    d.closedAt = closedAt;
    return d;
}

// Keeps the list's order, so comparing ids checks the ranking as well as the membership.
QStringList ids(const QList<WorkThread>& list)
{
    QStringList out;
    for (const WorkThread& t : list)
        out.append(t.id);
    return out;
}

bool feed(const QString& address) { return address.startsWith(QStringLiteral("youtube.com")); }

TEST(MorningOffer, WithoutYesterdayTheFirstIsTheLatestTouchedNonFeedThreadThenByActivity)
{
    MorningOffer::Inputs in;
    in.isFeedPage = feed;
    in.threads = {
        thread(QStringLiteral("a"), local(2026, 3, 4, 10, 0)),
        thread(QStringLiteral("b"), local(2026, 3, 4, 12, 0)),
        thread(QStringLiteral("feed"), local(2026, 3, 4, 16, 0), QStringLiteral("open"), true,
               QStringLiteral("youtube.com/feed")),
    };
    // By activity "a" is newest (a recent place at 17:00), yet the pick is by touch.
    in.recent[QStringLiteral("a")] = {entry(local(2026, 3, 4, 17, 0), 60, QStringLiteral("a"))};
    // The feed was touched last, at 16:00, but can't be the pick, so b at 12:00 beats a at 10:00.
    // Behind the pick, a's entry at 17:00 goes before the feed's 16:00.
    const MorningOffer offer(in);
    ASSERT_TRUE(offer.eveningPick());
    EXPECT_EQ(offer.eveningPick()->thread.id, QStringLiteral("b"));
    EXPECT_FALSE(offer.eveningPick()->why);
    EXPECT_EQ(ids(offer.offeredThreads()), (QStringList{"b", "a", "feed"}));
}

// A late night pick needs 600 s after closing at 18:00, summed over the entries of the thread
// worked on last. In the final case a has 500 + 50 = 550 s and stays below the limit; b's 500 s
// must not be added to it.
TEST(MorningOffer, LateNightWork)
{
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const QDateTime after = local(2026, 3, 4, 21, 0);
    struct Case {
        const char* name;
        QList<DayEntry> entries;
        QList<SeenEntry> seen;
        std::optional<QString> pick;
        QString until;
    };
    // When present, its end gives the time in the sentence. Otherwise the start of the second
    // entry does: 21:00 plus 400 s is 21:06:40, shown as 21:06 and not rounded up.
    SeenEntry lastSeen;
    lastSeen.end = local(2026, 3, 4, 23, 12);
    const QList<Case> cases = {
        {"599 s over two entries is not enough", {entry(after, 300, a), entry(after.addSecs(400), 299, a)}, {}, {}, {}},
        {"600 s over two entries picks, until the seen log's end",
         {entry(after, 300, a), entry(after.addSecs(400), 300, a)}, {lastSeen}, a, QStringLiteral("23:12")},
        {"without a seen log, until the start of the deciding entry",
         {entry(after, 300, a), entry(after.addSecs(400), 300, a)}, {}, a, QStringLiteral("21:06")},
        {"work before closing does not count",
         {entry(local(2026, 3, 4, 17, 0), 3000, a), entry(after, 300, a)}, {}, {}, {}},
        {"an entry without an end counts nothing", {entry(after, std::nullopt, a), entry(after.addSecs(60), 599, a)},
         {}, {}, {}},
        {"the last thread after closing decides, unsorted places skipped",
         {entry(after, 900, a), entry(after.addSecs(1000), 120, b), entry(after.addSecs(1200), 900, std::nullopt)},
         {}, {}, {}},
        {"other threads' time does not count toward it",
         {entry(after, 500, a), entry(after.addSecs(600), 500, b), entry(after.addSecs(1200), 50, a)}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        MorningOffer::Inputs in;
        in.isFeedPage = feed;
        in.threads = {thread(a, local(2026, 3, 4, 9, 0)), thread(b, local(2026, 3, 4, 8, 0))};
        in.yesterday = yesterday();
        in.yesterdayEntries = c.entries;
        in.yesterdaySeen = c.seen;
        const MorningOffer offer(in);
        const auto late = offer.lateNightPick();
        EXPECT_EQ(late.has_value(), c.pick.has_value()) << c.name;
        if (late && c.pick) {
            EXPECT_EQ(late->thread.id, *c.pick) << c.name;
            EXPECT_EQ(*offer.eveningPick()->why,
                      QStringLiteral("Last night you picked this up again, until ") + c.until + QLatin1Char('.'))
                << c.name;
        }
    }
}

TEST(MorningOffer, NoLateNightPickWithoutAClosedDayOrAnOpenThread)
{
    const QString a = QStringLiteral("a");
    const QDateTime after = local(2026, 3, 4, 21, 0);
    MorningOffer::Inputs in;
    in.threads = {thread(a)};
    in.yesterday = yesterday(std::nullopt);
    in.yesterdayEntries = QList<DayEntry>{entry(after, 900, a)};
    EXPECT_FALSE(MorningOffer(in).lateNightPick()) << "a day never closed";
    in.yesterday = yesterday();
    // No list is not the same as an empty one: here the entries could not be read, while an empty
    // list is a day without any.
    in.yesterdayEntries = std::nullopt;
    EXPECT_FALSE(MorningOffer(in).lateNightPick()) << "an unreadable day file";
    // Put back before the thread is closed, so that the thread's status is the one thing left to
    // refuse the pick.
    in.yesterdayEntries = QList<DayEntry>{entry(after, 900, a)};
    in.threads = {thread(a, std::nullopt, QStringLiteral("closed"))};
    EXPECT_FALSE(MorningOffer(in).lateNightPick()) << "a thread closed since";
}

// The start chosen yesterday comes first, but it must still be open and have a place. Otherwise
// the pick falls to the thread with the most time yesterday that is not a feed, and it then
// carries no reason.
TEST(MorningOffer, TheEveningPick)
{
    struct Case {
        const char* name;
        QString startFromStatus;
        bool startFromPlace;
        QString expected;
        std::optional<QString> why;
    };
    const QList<Case> cases = {
        {"picked last evening", QStringLiteral("open"), true, QStringLiteral("picked"),
         QStringLiteral("You picked this last evening.")},
        {"picked but closed since: yesterday's work", QStringLiteral("closed"), true, QStringLiteral("worked"), {}},
        {"picked but without a place: yesterday's work", QStringLiteral("open"), false, QStringLiteral("worked"), {}},
    };
    for (const Case& c : cases) {
        MorningOffer::Inputs in;
        in.isFeedPage = feed;
        // All three share one touch time, so recency can't explain the result.
        in.threads = {
            thread(QStringLiteral("feedwork"), local(2026, 3, 4, 9, 0), QStringLiteral("open"), true,
                   QStringLiteral("youtube.com/x")),
            thread(QStringLiteral("worked"), local(2026, 3, 4, 9, 0)),
            thread(QStringLiteral("picked"), local(2026, 3, 4, 9, 0), c.startFromStatus, c.startFromPlace),
        };
        in.yesterday = yesterday(std::nullopt);
        in.yesterday->startFrom = QStringLiteral("picked");
        in.yesterdayEntries = QList<DayEntry>{};
        // The feed thread had most time yesterday, yet is never the pick.
        in.yesterdayTotals = {total(QStringLiteral("feedwork"), 5000), total(QStringLiteral("worked"), 3000)};
        const MorningOffer offer(in);
        const auto pick = offer.eveningPick();
        ASSERT_TRUE(pick) << c.name;
        EXPECT_EQ(pick->thread.id, c.expected) << c.name;
        EXPECT_EQ(pick->why, c.why) << c.name;
        // The pick is offered first, once; the feed thread is still offered.
        const QStringList offered = ids(offer.offeredThreads());
        EXPECT_EQ(offered.first(), c.expected) << c.name;
        // In the fallback cases the pick is also among yesterday's threads, so it could come up a
        // second time from there.
        EXPECT_EQ(offered.count(c.expected), 1) << c.name;
        EXPECT_TRUE(offered.contains(QStringLiteral("feedwork"))) << c.name;
    }
}

TEST(MorningOffer, WhatIsOfferedAndHowMany)
{
    MorningOffer::Inputs in;
    in.isFeedPage = feed;
    // Five of these drop out of the offer: three by their status, noplace for want of a place, and
    // resting because it is neither the pick nor in yesterday's totals. The resting set does not
    // hold back picked and restingyday, which are.
    in.threads = {
        thread(QStringLiteral("old"), local(2026, 3, 1, 9, 0)),
        thread(QStringLiteral("closed"), local(2026, 3, 4, 9, 0), QStringLiteral("closed")),
        thread(QStringLiteral("dropped"), local(2026, 3, 4, 9, 0), QStringLiteral("dropped")),
        thread(QStringLiteral("dismissed"), local(2026, 3, 4, 9, 0), QStringLiteral("dismissed")),
        thread(QStringLiteral("noplace"), local(2026, 3, 4, 9, 0), QStringLiteral("open"), false),
        thread(QStringLiteral("mid"), local(2026, 3, 2, 9, 0)),
        thread(QStringLiteral("yday"), local(2026, 3, 3, 9, 0)),
        thread(QStringLiteral("resting"), local(2026, 2, 20, 9, 0)),
        thread(QStringLiteral("restingyday"), local(2026, 2, 20, 9, 0)),
        thread(QStringLiteral("picked"), local(2026, 2, 28, 9, 0)),
    };
    in.resting = {QStringLiteral("resting"), QStringLiteral("restingyday"), QStringLiteral("picked")};
    in.yesterday = yesterday(std::nullopt);
    in.yesterday->startFrom = QStringLiteral("picked");
    in.yesterdayEntries = QList<DayEntry>{};
    in.yesterdayTotals = {total(QStringLiteral("closed"), 9000), total(QStringLiteral("restingyday"), 4000),
                          total(QStringLiteral("yday"), 3000)};

    // Five qualify: the pick, then yesterday's by time, then the rest by activity; cut to three.
    EXPECT_EQ(ids(MorningOffer(in).offeredThreads()), (QStringList{"picked", "restingyday", "yday"}));
    // Keeps the input's order and asks for no place, so noplace is here though it is not offered.
    // Everything in the resting set is left out, even picked.
    EXPECT_EQ(ids(MorningOffer(in).awakeOpenThreads()), (QStringList{"old", "noplace", "mid", "yday"}));
    // These are restingyday and yday; closed has the most time, 9000 s, but is no longer open.
    EXPECT_EQ(MorningOffer(in).yesterdayOpenThreads().size(), 2);

    in.yesterday->feeling = QStringLiteral("heavy");
    EXPECT_TRUE(MorningOffer(in).yesterdayWasHeavy());
    EXPECT_EQ(ids(MorningOffer(in).offeredThreads()), (QStringList{"picked"}));
    // The comparison is exact, so a capital letter is enough to miss it.
    in.yesterday->feeling = QStringLiteral("Heavy");
    EXPECT_FALSE(MorningOffer(in).yesterdayWasHeavy());

    // Without yesterday only the awake threads by activity remain; the resting ones go.
    in.yesterday.reset();
    // The totals are still filled in, yet restingyday with its 4000 s is gone: without a yesterday
    // they bring nothing back. The thread picked goes too, since startFrom was part of the day.
    EXPECT_EQ(ids(MorningOffer(in).offeredThreads()), (QStringList{"yday", "mid", "old"}));
}

// Of the five calls the fourth is the one that adds. An empty optional, a closed thread, a thread
// without a place and an id already listed each leave the caller's list as it was.
TEST(MorningOffer, AddOfferSkipsWhatDoesNotQualify)
{
    QList<WorkThread> list;
    MorningOffer::addOffer(std::nullopt, list);
    MorningOffer::addOffer(thread(QStringLiteral("c"), {}, QStringLiteral("closed")), list);
    MorningOffer::addOffer(thread(QStringLiteral("n"), {}, QStringLiteral("open"), false), list);
    MorningOffer::addOffer(thread(QStringLiteral("a")), list);
    MorningOffer::addOffer(thread(QStringLiteral("a")), list);
    EXPECT_EQ(ids(list), QStringList{"a"});
}

} // namespace
} // namespace vesk
