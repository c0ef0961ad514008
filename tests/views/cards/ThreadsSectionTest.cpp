#include "views/cards/ThreadsSection.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

namespace {

const QDateTime now = local(2026, 3, 10, 11, 0);

QDateTime at(int hour, int minute) { return local(2026, 3, 10, hour, minute); }

WorkThread thread(const QString& id, std::optional<QDateTime> touched, bool place = true,
    const QString& status = QStringLiteral("open"))
{
    WorkThread t;
    t.id = id;
    t.title = QStringLiteral("Title ") + id;
    t.status = status;
    t.lastTouched = touched;
    if (place) {
        WorkThread::Location l;
        l.app = QStringLiteral("Google Chrome");
        l.bundleID = QStringLiteral("com.google.Chrome");
        l.title = QStringLiteral("Page of ") + id;
        l.at = touched.value_or(at(8, 0));
        t.lastLocation = l;
    }
    return t;
}

DayEntry entry(const QString& threadID, QDateTime start, QDateTime end, std::optional<QString> title = {})
{
    DayEntry e;
    e.start = start;
    e.end = end;
    e.app = QStringLiteral("Google Chrome");
    e.bundleID = QStringLiteral("com.google.Chrome");
    e.title = title ? title : QStringLiteral("Tab of ") + threadID;
    if (!threadID.isEmpty()) {
        e.match.kind = Match::Kind::thread;
        e.match.threadID = threadID;
    }
    e.match.how = QStringLiteral("rule");
    return e;
}

QStringList rowIDs(const ThreadsSection& s)
{
    QStringList out;
    for (const auto& r : s.alsoOpen)
        out << r.thread.id;
    return out;
}

} // namespace

TEST(ThreadsSection, InsideShowsSinceTheStretchStartAndNoPickUp)
{
    ThreadsSection::Facts f;
    const WorkThread hero = thread("h", at(10, 50));
    f.threads = {hero};
    f.resumeChoice = hero;
    f.recentlyLeftThread = QStringLiteral("h");
    f.todayEntries = {entry("h", at(9, 5), at(9, 40)), entry("h", at(9, 43), at(10, 50))};
    ThreadsSection s = ThreadsSection::build(f, now);
    EXPECT_EQ(s.variant, ThreadsSection::Variant::hero);
    EXPECT_TRUE(s.inside);
    EXPECT_EQ(s.heroLine, "You're in it, since 09:05");
    EXPECT_FALSE(s.heroOpens);
    EXPECT_TRUE(s.pickUpLabel.isEmpty());

    // No entry of the current stretch (today's log belongs to yesterday): the last place's time.
    f.todayEntries = {};
    s = ThreadsSection::build(f, now);
    EXPECT_EQ(s.heroLine, "You're in it, since 10:50");
}

TEST(ThreadsSection, LeftTenMinutesAgoShowsLeftItTextAndPickUp)
{
    // The engine says "inside" for 5 minutes after stepping out; after 10 it no longer does.
    struct Case {
        std::optional<QString> left;
        QString line;
        bool opens;
    };
    const QList<Case> cases = {
        {QStringLiteral("h"), "You're in it, since 10:50", false},
        {std::nullopt, "You left it at 10:50", true},
    };
    for (const Case& c : cases) {
        ThreadsSection::Facts f;
        const WorkThread hero = thread("h", at(10, 50));
        f.threads = {hero};
        f.resumeChoice = hero;
        f.recentlyLeftThread = c.left;
        f.todayEntries = {entry("h", at(10, 50), at(10, 50))};
        const ThreadsSection s = ThreadsSection::build(f, now);
        EXPECT_EQ(s.heroLine, c.line);
        EXPECT_EQ(s.heroOpens, c.opens);
    }
}

TEST(ThreadsSection, PickUpButtonOnlyWithoutRecentPlacesAndNotInside)
{
    struct Case {
        const char* name;
        QString app;
        std::optional<QString> bundleID;
        bool recent;
        QString label;
    };
    const QList<Case> cases = {
        {"chrome", "Google Chrome", QStringLiteral("com.google.Chrome"), false, "Pick up in Chrome"},
        {"recent places: no button", "Google Chrome", QStringLiteral("com.google.Chrome"), true, ""},
        {"no app name", "", std::nullopt, false, "Pick up"},
    };
    for (const Case& c : cases) {
        ThreadsSection::Facts f;
        WorkThread hero = thread("h", at(9, 0));
        hero.lastLocation->app = c.app;
        hero.lastLocation->bundleID = std::nullopt;
        f.threads = {hero};
        f.resumeChoice = hero;
        f.lastPlaceBundleID = [&](const WorkThread&) { return c.bundleID; };
        if (c.recent)
            f.places["h"] = {entry("h", at(9, 0), at(9, 10))};
        EXPECT_EQ(ThreadsSection::build(f, now).pickUpLabel, c.label) << c.name;
    }
}

TEST(ThreadsSection, AlsoOpenDropsHeroRestingAndPlacelessCutsToThreeNewestFirst)
{
    ThreadsSection::Facts f;
    const WorkThread hero = thread("h", at(10, 0));
    f.threads = {hero, thread("u1", std::nullopt), thread("a", at(8, 0)), thread("r", at(9, 30)),
        thread("b", at(9, 0)), thread("noplace", at(10, 30), false), thread("u2", std::nullopt),
        thread("c", at(7, 0)), thread("closed", at(10, 40), true, "closed")};
    f.resumeChoice = hero;
    f.resting = {"r"};
    f.places["c"] = {entry("c", at(9, 50), at(9, 55))}; // recent places beat lastTouched
    f.threadInFront = QStringLiteral("b");
    ThreadsSection s = ThreadsSection::build(f, now);
    EXPECT_EQ(rowIDs(s), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(s.alsoOpen[1].trailing, "now");
    EXPECT_TRUE(s.alsoOpen[0].trailing.isEmpty());
    EXPECT_EQ(s.alsoOpen[0].sub, "Chrome");
    EXPECT_EQ(s.alsoOpen[2].help, "Chrome \u00B7 \u2068Page of a\u2069");
    EXPECT_FALSE(s.alsoOpenFirst);

    // Without dates the threads keep their stored order after dated ones.
    f.threads = {hero, thread("u1", std::nullopt), thread("u2", std::nullopt), thread("a", at(8, 0))};
    f.places.clear();
    s = ThreadsSection::build(f, now);
    EXPECT_EQ(rowIDs(s), (QStringList{"a", "u1", "u2"}));
}

TEST(ThreadsSection, VariantsAndTheFirstSectionTitle)
{
    // A hero without a place falls back to "Also open" alone.
    ThreadsSection::Facts f;
    const WorkThread placeless = thread("p", at(10, 0), false);
    f.threads = {placeless, thread("a", at(8, 0))};
    f.resumeChoice = placeless;
    ThreadsSection s = ThreadsSection::build(f, now);
    EXPECT_EQ(s.variant, ThreadsSection::Variant::alsoOpenOnly);
    EXPECT_FALSE(s.hero);
    EXPECT_EQ(rowIDs(s), QStringList{"a"});
    EXPECT_TRUE(s.alsoOpenFirst);
    f.reopenedShown = true;
    EXPECT_FALSE(ThreadsSection::build(f, now).alsoOpenFirst);
    f.reopenedShown = false;
    f.questionShown = true;
    EXPECT_FALSE(ThreadsSection::build(f, now).alsoOpenFirst);

    // Without the engine's choice the open thread touched last with a place is the hero.
    f = {};
    f.threads = {thread("x", at(8, 0)), thread("y", at(9, 0)), thread("z", at(9, 0))};
    EXPECT_EQ(ThreadsSection::build(f, now).hero->id, "y");

    struct Case {
        const char* name;
        QList<WorkThread> threads;
        bool allClosed;
    };
    const QList<Case> cases = {
        {"two closed", {thread("c1", at(8, 0), true, "closed"), thread("c2", at(9, 0), true, "dropped")}, true},
        {"open without place and closed", {thread("o", at(8, 0), false), thread("c", at(9, 0), true, "closed")}, false},
        {"nothing at all", {}, false},
        {"only dismissed", {thread("d", at(9, 0), true, "dismissed")}, false},
    };
    for (const Case& c : cases) {
        ThreadsSection::Facts g;
        g.threads = c.threads;
        s = ThreadsSection::build(g, now);
        EXPECT_EQ(s.variant, ThreadsSection::Variant::noOpenThreads) << c.name;
        EXPECT_EQ(s.allClosed, c.allClosed) << c.name;
        EXPECT_TRUE(s.alsoOpen.isEmpty()) << c.name;
    }
}

TEST(ThreadsSection, LinkShowsOnlyWithTodaysTabsInNoThread)
{
    ThreadsSection::Facts f;
    EXPECT_FALSE(ThreadsSection::build(f, now).link);
    f.todayEntries = {entry("t", at(9, 0), at(9, 5))};
    EXPECT_FALSE(ThreadsSection::build(f, now).link);
    f.todayEntries << entry("", at(9, 5), at(9, 9), QStringLiteral("Loose tab"));
    EXPECT_TRUE(ThreadsSection::build(f, now).link);
}
