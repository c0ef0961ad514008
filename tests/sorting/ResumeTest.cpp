#include "BrainFixture.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct Resume : ::testing::Test, BrainFixture {
    static WorkThread threadTouched(const QString& id, std::optional<QDateTime> touched, bool withPlace = true,
                                    std::optional<QString> url = std::nullopt, const QString& status = QStringLiteral("open"))
    {
        WorkThread t = makeThreadRecord(id, id, status);
        if (withPlace) {
            WorkThread::Location loc;
            loc.app = QStringLiteral("Google Chrome");
            loc.bundleID = QStringLiteral("com.google.Chrome");
            loc.url = std::move(url);
            loc.at = touched.value_or(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
            t.lastLocation = loc;
        }
        t.lastTouched = touched;
        return t;
    }

    std::optional<QString> choice(std::optional<QString> today = std::nullopt, std::optional<QString> yesterday = std::nullopt)
    {
        const auto c = brain->resumeChoice(today, yesterday);
        if (!c)
            return std::nullopt;
        return c->thread.id + (c->inside ? QStringLiteral(" inside") : QString());
    }
};

} // namespace

TEST_F(Resume, SteppingOutOfAThreadOffersItForJustUnderTenMinutes)
{
    addThreads({threadTouched("a", t.clock.now().addSecs(-7200))});
    sorter.answer = [](const Sighting&) { return threadMatch("a", Match::Label::seen, 0.9, "words"); };
    start();
    const Sighting w = editor(QStringLiteral("Draft"));
    stay(w, 20);
    EXPECT_EQ(brain->recentlyLeftThread(), std::optional<QString>("a")) << "in the thread now";
    EXPECT_EQ(choice(), std::optional<QString>("a inside"));

    brain->see(std::nullopt); // into an application that is not noted
    t.clock.advance(599);
    EXPECT_EQ(brain->recentlyLeftThread(), std::optional<QString>("a"));
    EXPECT_EQ(choice(), std::optional<QString>("a inside"));
    t.clock.advance(1);
    EXPECT_FALSE(brain->recentlyLeftThread());
    EXPECT_EQ(choice(), std::optional<QString>("a")) << "rule 3 still offers it, not inside";
}

TEST_F(Resume, AWindowInFrontOutsideAnyThreadLeavesNothingRecentlyLeft)
{
    addThreads({threadTouched("a", t.clock.now().addSecs(-7200))});
    sorter.answer = [](const Sighting& s) {
        return s.title == QStringLiteral("Draft") ? threadMatch("a", Match::Label::seen, 0.9, "words")
                                                   : kindMatch(Match::Kind::notWork, "words");
    };
    start();
    visit(editor(QStringLiteral("Draft")), 20);
    stay(editor(QStringLiteral("Lunch menu")), 20);
    EXPECT_FALSE(brain->recentlyLeftThread());
}

TEST_F(Resume, WhilePausedNothingIsRecentlyLeftAndTheChoiceGoesOn)
{
    addThreads({threadTouched("a", t.clock.now().addSecs(-60)), threadTouched("b", t.clock.now().addSecs(-7200))});
    sorter.answer = [](const Sighting&) { return threadMatch("b", Match::Label::seen, 0.9, "words"); };
    start();
    brain->rules().setRule(editor(QStringLiteral("Draft")), QStringLiteral("b"), true);
    brain->see(editor(QStringLiteral("Draft")));
    ASSERT_EQ(brain->recentlyLeftThread(), std::optional<QString>("b"));
    brain->pause(true);
    EXPECT_FALSE(brain->recentlyLeftThread());
    // Rule 2: the thread touched last today.
    EXPECT_EQ(choice(), std::optional<QString>("a"));
}

TEST_F(Resume, TheChoiceFollowsTodayThenTheAppStateThenTheLatestThread)
{
    const QDateTime now = t.clock.now();
    const QDateTime yesterday = now.addSecs(-86400);
    struct Case {
        const char* name;
        QList<WorkThread> threads;
        std::optional<QString> today;
        std::optional<QString> yesterdayStart;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"touched today wins", {threadTouched("old", yesterday), threadTouched("t", now.addSecs(-60))}, QString("old"), {}, QString("t")},
        {"today's current thread", {threadTouched("x", yesterday), threadTouched("y", yesterday.addSecs(60))}, QString("x"), QString("y"), QString("x")},
        {"no last place is passed over", {threadTouched("x", yesterday, false), threadTouched("y", yesterday.addSecs(-60))}, QString("x"), QString("y"), QString("y")},
        {"closed is passed over", {threadTouched("x", yesterday, true, {}, "closed"), threadTouched("y", yesterday.addSecs(-60))}, QString("x"), {}, QString("y")},
        {"latest open thread", {threadTouched("x", yesterday), threadTouched("y", yesterday.addSecs(60))}, {}, {}, QString("y")},
        {"feed page never by rule 3", {threadTouched("x", yesterday), threadTouched("f", yesterday.addSecs(60), true, QString("https://www.linkedin.com/feed/"))}, {}, {}, QString("x")},
        {"tie keeps stored order", {threadTouched("x", yesterday), threadTouched("y", yesterday)}, {}, {}, QString("x")},
        {"absent time loses", {threadTouched("x", std::nullopt), threadTouched("y", yesterday)}, {}, {}, QString("y")},
        {"nothing to offer", {threadTouched("x", yesterday, false)}, {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        BrainFixture f;
        f.addThreads(c.threads);
        f.start();
        const auto got = f.brain->resumeChoice(c.today, c.yesterdayStart);
        EXPECT_EQ(got ? std::optional(got->thread.id) : std::nullopt, c.expected) << c.name;
        if (got) {
            EXPECT_FALSE(got->inside) << c.name;
        }
    }
}

TEST_F(Resume, TheSmallHoursBelongToTheDayThatEndsAtFour)
{
    t.clock.set(local(2026, 3, 6, 3, 45));
    addThreads({threadTouched("night", local(2026, 3, 6, 3, 30)), threadTouched("day", local(2026, 3, 5, 15, 0)),
                threadTouched("twin", local(2026, 3, 6, 3, 30)), threadTouched("before", local(2026, 3, 5, 3, 59))});
    start();
    EXPECT_EQ(brain->threadsTouchedToday(), std::optional<QString>("night")) << "a tie keeps the stored order";
    t.clock.set(local(2026, 3, 6, 4, 0));
    EXPECT_FALSE(brain->threadsTouchedToday());
}

TEST_F(Resume, TouchedTodayNeedsAThreadEntryOfTheCurrentDay)
{
    addThreads({makeThreadRecord("a", "Alpha")});
    sorter.answer = [](const Sighting& s) {
        return s.title == QStringLiteral("Draft") ? threadMatch("a", Match::Label::seen, 0.9, "words")
                                                   : kindMatch(Match::Kind::notWork, "words");
    };
    t.clock.set(local(2026, 3, 6, 3, 0));
    start();
    EXPECT_FALSE(brain->touchedToday());
    visit(editor(QStringLiteral("Lunch")), 20);
    EXPECT_FALSE(brain->touchedToday());
    visit(editor(QStringLiteral("Draft")), 20);
    EXPECT_TRUE(brain->touchedToday());

    t.clock.set(local(2026, 3, 6, 4, 0, 1));
    EXPECT_FALSE(brain->touchedToday()) << "the day log still holds the day that ended";
    visit(editor(QStringLiteral("Lunch")), 20);
    EXPECT_FALSE(brain->touchedToday());
    visit(editor(QStringLiteral("Draft")), 20);
    EXPECT_TRUE(brain->touchedToday());
}

TEST_F(Resume, TheAppOfALastPlaceComesFromTheThreadTheDayOrTheRunningApps)
{
    start();
    visit(at(QStringLiteral("Mail"), QStringLiteral("org.example.Mail"), QStringLiteral("Inbox")), 15);
    visit(at(QStringLiteral("Mail"), QStringLiteral("org.example.Mail2"), QStringLiteral("Inbox")), 15);
    brain->setRunningApps([] {
        return QList<RunningApp>{{QStringLiteral("Files"), std::nullopt, 1, 0},
                                 {QStringLiteral("Player"), QStringLiteral("org.example.Player"), 2, 0},
                                 {QStringLiteral("Player"), QStringLiteral("org.example.Player2"), 3, 0}};
    });
    const auto lastAt = [](const QString& app, std::optional<QString> bundle) {
        WorkThread t = makeThreadRecord("x", "X");
        WorkThread::Location loc;
        loc.app = app;
        loc.bundleID = std::move(bundle);
        t.lastLocation = loc;
        return t;
    };
    EXPECT_FALSE(brain->lastPlaceBundleID(makeThreadRecord("x", "X")));
    EXPECT_EQ(brain->lastPlaceBundleID(lastAt("Mail", QStringLiteral("org.own"))), std::optional<QString>("org.own"));
    EXPECT_EQ(brain->lastPlaceBundleID(lastAt("Mail", std::nullopt)), std::optional<QString>("org.example.Mail2"));
    EXPECT_EQ(brain->lastPlaceBundleID(lastAt("Player", std::nullopt)), std::optional<QString>("org.example.Player"));
    EXPECT_FALSE(brain->lastPlaceBundleID(lastAt("Files", std::nullopt)));
    EXPECT_FALSE(brain->lastPlaceBundleID(lastAt("Nowhere", std::nullopt)));
}
