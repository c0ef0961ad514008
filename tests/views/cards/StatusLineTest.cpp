#include "views/cards/StatusLine.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::local;

namespace {

using F = StatusLine::Facts;
using NN = StatusLine::NotNoting;

const QDateTime now = local(2026, 3, 10, 11, 0);

QDateTime ago(qint64 seconds) { return now.addSecs(-seconds); }

Sighting sighting(const QString& title = QStringLiteral("Budget"), std::optional<QString> url = {})
{
    Sighting s;
    s.app = QStringLiteral("Google Chrome");
    s.bundleID = QStringLiteral("com.google.Chrome");
    s.title = title;
    s.url = std::move(url);
    s.start = ago(30);
    return s;
}

Match match(Match::Kind kind, const QString& how = QStringLiteral("ai"), std::optional<QString> thread = {})
{
    Match m;
    m.kind = kind;
    m.how = how;
    m.threadID = std::move(thread);
    return m;
}

// Healthy: signed in, sorting on, nothing failing, a window with a name.
F healthy()
{
    F f;
    f.backendConfigured = true;
    f.signedIn = true;
    f.namedAt = ago(5);
    return f;
}

const QString remembering = QStringLiteral("Remembering \u2068Budget\u2069");

} // namespace

TEST(StatusLine, CascadeTakesTheFirstStepThatApplies)
{
    struct Case {
        const char* name;
        std::function<void(F&)> set;
        QString text;
        StatusLine::Choice choice;
    };
    const QList<Case> cases = {
        {"no access beats signed out", [](F& f) { f.showsNoAccess = true; f.signedIn = false; },
            "Vesk can't see window names", StatusLine::Choice::requestAccessibility},
        {"signed out", [](F& f) { f.signedIn = false; }, "You are signed out", StatusLine::Choice::signIn},
        {"just deleted: no sign-in line", [](F& f) { f.signedIn = false; f.justDeleted = true; f.sortWithClaude = false; },
            "Sorting is off", StatusLine::Choice::turnSortingOn},
        {"no backend: never signed out", [](F& f) { f.signedIn = false; f.backendConfigured = false; },
            "<none>", StatusLine::Choice::none},
        {"sorting off beats failing", [](F& f) { f.sortWithClaude = false; f.failingSince = ago(600); },
            "Sorting is off", StatusLine::Choice::turnSortingOn},
        {"failing exactly 120 s", [](F& f) { f.failingSince = ago(120); }, "<none>", StatusLine::Choice::none},
        {"failing 121 s", [](F& f) { f.failingSince = ago(121); }, "Vesk can't reach its server. New tabs wait.",
            StatusLine::Choice::none},
        {"failing 121 s without a backend",
            [](F& f) { f.backendConfigured = false; f.failingSince = ago(121); },
            "Vesk can't reach Claude. New tabs wait.", StatusLine::Choice::none},
        {"paused hides a private window", [](F& f) { f.paused = true; f.notNoting = NN::privateWindow; }, "<none>",
            StatusLine::Choice::none},
        {"paused still shows signed out", [](F& f) { f.paused = true; f.signedIn = false; }, "You are signed out",
            StatusLine::Choice::signIn},
        {"off hours still shows sorting off", [](F& f) { f.offHours = true; f.sortWithClaude = false; },
            "Sorting is off", StatusLine::Choice::turnSortingOn},
        {"off hours still shows the server", [](F& f) { f.offHours = true; f.failingSince = ago(300); },
            "Vesk can't reach its server. New tabs wait.", StatusLine::Choice::none},
        {"password app", [](F& f) { f.notNoting = NN::passwords; f.notNotingText = "KeePassXC"; },
            "KeePassXC. Vesk never remembers password apps.", StatusLine::Choice::none},
        {"switched off", [](F& f) { f.notNoting = NN::switchedOff; f.notNotingText = "Slack"; },
            "Slack is off in What Vesk remembers.", StatusLine::Choice::none},
        {"skipped site", [](F& f) { f.notNoting = NN::skippedSite; f.notNotingText = "news.example.org"; },
            "news.example.org is on your skip list.", StatusLine::Choice::none},
        {"private window beats unreadable",
            [](F& f) { f.notNoting = NN::privateWindow; f.unreadable = {"Notes", "org.example.notes", ago(300)}; },
            "Private window. Vesk does not remember it.", StatusLine::Choice::none},
        {"unreadable exactly 60 s: place line",
            [](F& f) { f.unreadable = {"Notes", "org.example.notes", ago(60)}; f.sighting = sighting(); },
            remembering + ", not in a thread yet", StatusLine::Choice::togglePicking},
        {"AI chat app hides its chat titles",
            [](F& f) { f.unreadable = {"Claude", "com.anthropic.claudefordesktop", ago(61)}; },
            "Claude hides its chat titles", StatusLine::Choice::showName},
        {"listed in hidesNames",
            [](F& f) {
                f.unreadable = {"Notes", "org.example.notes", ago(61)};
                f.hidesNames = {"org.example.notes"};
            },
            "Notes hides its chat or note titles", StatusLine::Choice::showName},
        {"nameless, last name exactly 600 s ago",
            [](F& f) { f.unreadable = {"Notes", "org.example.notes", ago(900)}; f.namedAt = ago(600); },
            "This window has no name, so Vesk skips it.", StatusLine::Choice::none},
        {"nameless past 600 s: restart advice",
            [](F& f) { f.unreadable = {"Notes", "org.example.notes", ago(900)}; f.namedAt = ago(601); },
            "Vesk cannot read any window. If this stays, log out and back in.", StatusLine::Choice::none},
        {"nothing in front, nothing noted", [](F&) {}, "<none>", StatusLine::Choice::none},
    };
    for (const Case& c : cases) {
        F f = healthy();
        c.set(f);
        const auto line = StatusLine::decide(f, now);
        EXPECT_EQ(line ? line->text : QStringLiteral("<none>"), c.text) << c.name;
        EXPECT_EQ(line ? line->choice : StatusLine::Choice::none, c.choice) << c.name;
    }
}

TEST(StatusLine, LinesCarryTheirFormIconAndChoiceLabel)
{
    F f = healthy();
    f.showsNoAccess = true;
    auto line = StatusLine::decide(f, now);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->form, StatusLine::Form::standard);
    EXPECT_EQ(line->icon, "accessibility");
    EXPECT_EQ(line->choiceLabel, "Turn on accessibility");

    f = healthy();
    f.unreadable = StatusLine::Unreadable{"ChatGPT", "com.openai.chat", ago(100)};
    line = StatusLine::decide(f, now);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->icon, "info");
    EXPECT_EQ(line->choiceLabel, "Show the name");
    EXPECT_EQ(line->bundleID, "com.openai.chat");
    EXPECT_EQ(line->appName, "ChatGPT");

    f = healthy();
    f.notNoting = NN::privateWindow;
    EXPECT_EQ(StatusLine::decide(f, now)->form, StatusLine::Form::plain);
}

TEST(StatusLine, PlaceLineTable)
{
    EntryPlace last{QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"), QStringLiteral("Budget"), {}};
    struct Case {
        const char* name;
        bool sighting;
        std::optional<Match> match;
        std::optional<QString> left;
        std::optional<QString> url;
        QString text;
        QString choice;
    };
    const QList<Case> cases = {
        {"in a thread", true, match(Match::Kind::thread, "rule", "t1"), QStringLiteral("t1"), {}, remembering,
            "Wrong thread?"},
        {"not work", true, match(Match::Kind::notWork, "ai"), {}, {}, remembering + ", not work", "Wrong thread?"},
        {"quiet reason", true, match(Match::Kind::unknown, "personal"), {}, {}, remembering, ""},
        {"media address, no match", true, std::nullopt, {}, QStringLiteral("https://www.youtube.com/watch?v=1"),
            remembering, ""},
        {"no match yet", true, std::nullopt, {}, {}, remembering + ", not in a thread yet", "Which thread is this?"},
        {"absent, not work", false, match(Match::Kind::notWork, "ai"), {}, {}, remembering + ", not work", ""},
        {"absent, anything else", false, match(Match::Kind::thread, "rule", "t1"), {}, {}, remembering, ""},
    };
    for (const Case& c : cases) {
        F f = healthy();
        if (c.sighting)
            f.sighting = sighting(QStringLiteral("Budget"), c.url);
        else
            f.lastEntryToday = last;
        f.match = c.match;
        f.recentlyLeftThread = c.left;
        const auto line = StatusLine::decide(f, now);
        ASSERT_TRUE(line) << c.name;
        EXPECT_EQ(line->form, StatusLine::Form::place) << c.name;
        EXPECT_EQ(line->text, c.text) << c.name;
        EXPECT_EQ(line->choiceLabel, c.choice) << c.name;
        EXPECT_EQ(line->badgeBundleID, c.sighting ? QStringLiteral("com.google.Chrome") : QString()) << c.name;
        if (!c.choice.isEmpty()) {
            EXPECT_EQ(line->choiceHelp, "Put this tab in another thread, a new one, or none.") << c.name;
        }
    }
}
