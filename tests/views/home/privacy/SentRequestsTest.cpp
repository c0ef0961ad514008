// What the privacy tab makes of today's request log: failed and answered requests, one
// group per text (composed and decomposed forms alike), where each answer put the
// window, the list's length and button, the caption and the unanswered line.
#include "support/TestRuntime.h"
#include "views/home/privacy/SentRequests.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

ClaudeLogLine sentAt(const QDateTime& at, const QString& sent, const QString& answer = QStringLiteral("{}"))
{
    ClaudeLogLine line;
    line.at = at;
    line.model = QStringLiteral("claude-haiku-5-5");
    line.purpose = QStringLiteral("match");
    line.sent = sent;
    line.answer = answer;
    return line;
}

QDateTime at(int hour, int minute) { return local(2026, 3, 5, hour, minute); }

SentRequests::ThreadTitle titles()
{
    return [](const QString& id) -> std::optional<QString> {
        if (id == QStringLiteral("q3-report"))
            return QStringLiteral("Q3 report");
        return std::nullopt;
    };
}

TEST(SentRequestsTest, FailedAnswersAreTheClientsOwnFailureTexts)
{
    struct Case {
        const char* answer;
        bool failed;
    };
    const Case cases[] = {
        {"empty answer", true},
        {"no answer (The request timed out.)", true},
        {"error 500", true},
        {"unreadable answer", true}, // a reply that could not be decoded
        {"unreadable answer, said the model", false},
        {"error: the model wrote this itself", true}, // counted as failed whoever wrote it
        {"empty answer.", false},
        {"Empty answer", false},
        {"{\"thread\":\"q3-report\"}", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(SentRequests::isFailed(QString::fromUtf8(c.answer)), c.failed);
    }
}

TEST(SentRequestsTest, NewestFirstKeepsFileOrderForEqualTimes)
{
    const QList<ClaudeLogLine> lines = {
        sentAt(at(9, 0), QStringLiteral("a")),
        sentAt(at(10, 0), QStringLiteral("b")),
        sentAt(at(10, 0), QStringLiteral("c")),
        sentAt(at(8, 0), QStringLiteral("d")),
    };
    QStringList order;
    for (const ClaudeLogLine& line : SentRequests::newestFirst(lines))
        order << line.sent;
    EXPECT_EQ(order, (QStringList{"b", "c", "a", "d"}));
}

TEST(SentRequestsTest, RepeatsFoldIntoTheNewestRowAndAFailureCountsOnlyBelow)
{
    // The same text at 09:10, 10:00 (failed) and 11:30, with another text in between.
    const QList<ClaudeLogLine> lines = SentRequests::newestFirst({
        sentAt(at(9, 10), QStringLiteral("Window: Mail\nOpen threads: Q3 report"), QStringLiteral("{\"name\":\"Old\"}")),
        sentAt(at(10, 0), QStringLiteral("Window: Mail\nOpen threads: Q3 report"), QStringLiteral("no answer (offline)")),
        sentAt(at(10, 30), QStringLiteral("Window: Docs")),
        sentAt(at(11, 30), QStringLiteral("Window: Mail\nOpen threads: Q3 report"),
            QStringLiteral("Sure: {\"thread\":\"q3-report\"}")),
    });
    const QList<SentRequests::Group> groups = SentRequests::groups(SentRequests::answered(lines));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].times, 2);
    EXPECT_EQ(groups[0].first, at(9, 10));
    EXPECT_EQ(groups[0].line.at, at(11, 30));
    EXPECT_EQ(groups[1].line.sent, QStringLiteral("Window: Docs"));

    const SentRequests::Row row = SentRequests::row(groups[0], titles());
    EXPECT_EQ(row.time, QStringLiteral("11:30"));
    EXPECT_EQ(row.text, QStringLiteral("Window: Mail"));
    EXPECT_EQ(row.destination, QStringLiteral("\u2192 Q3 report \u00B7 \u00D72"));
    EXPECT_EQ(row.help,
        QStringLiteral("Window: Mail\nOpen threads: Q3 report\n\nsent 2 times today, first at 09:10"));

    const SentRequests::Row single = SentRequests::row(groups[1], titles());
    EXPECT_EQ(single.destination, QStringLiteral("\u2192 Not in a thread yet"));
    EXPECT_EQ(single.help, QStringLiteral("Window: Docs"));

    EXPECT_EQ(SentRequests::unansweredLine(SentRequests::failed(lines)),
        QStringLiteral("1 request got no answer back, last at 10:00. Nothing was sorted from them."));
}

TEST(SentRequestsTest, TextsAreOneGroupOnlyWhenEqualAfterComposition)
{
    const QString composed = QStringLiteral("Window: Caf\u00E9 menu");
    const QString decomposed = QStringLiteral("Window: Cafe\u0301 menu");
    ASSERT_NE(composed, decomposed);
    const QList<ClaudeLogLine> lines = SentRequests::newestFirst({
        sentAt(at(9, 0), composed),
        sentAt(at(9, 5), decomposed),
        sentAt(at(9, 10), QStringLiteral("Window: Cafe menu")),
        sentAt(at(9, 15), QStringLiteral("Window:  Caf\u00E9 menu")),
        sentAt(at(9, 20), QStringLiteral("Window: Caf\u00E9 menu\n")),
    });
    const QList<SentRequests::Group> groups = SentRequests::groups(lines);
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[3].times, 2);
    EXPECT_EQ(groups[3].line.sent, decomposed); // the newest of the two is shown
    EXPECT_EQ(groups[3].first, at(9, 0));
}

TEST(SentRequestsTest, RowShowsTheFirstLineThatHasText)
{
    EXPECT_EQ(SentRequests::firstLine(QStringLiteral("\n\nWindow: Notes\nmore")), QStringLiteral("Window: Notes"));
    EXPECT_EQ(SentRequests::firstLine(QStringLiteral("one line")), QStringLiteral("one line"));
    EXPECT_EQ(SentRequests::firstLine(QString()), QString());
}

TEST(SentRequestsTest, DestinationReadsTheJsonObjectInsideTheAnswer)
{
    struct Case {
        const char* name;
        const char* answer;
        const char* destination;
    };
    const Case cases[] = {
        {"known thread in prose", "I think {\"thread\": \"q3-report\", \"confidence\": 0.9} fits.", "\u2192 Q3 report"},
        {"unknown id as written", "{\"thread\":\"Made-Up id\"}", "\u2192 Made-Up id"},
        {"thread wins over name", "{\"thread\":\"q3-report\",\"name\":\"New one\"}", "\u2192 Q3 report"},
        {"only a name", "{\"name\":\"Tax return\"}", "\u2192 New: Tax return"},
        {"null thread and a name", "{\"thread\":null,\"name\":\"Tax return\"}", "\u2192 New: Tax return"},
        {"nested object", "x {\"thread\":\"q3-report\",\"why\":{\"k\":1}} y", "\u2192 Q3 report"},
        {"empty name", "{\"name\":\"\"}", "\u2192 Not in a thread yet"},
        {"empty object", "{}", "\u2192 Not in a thread yet"},
        {"no braces", "thread: q3-report", "\u2192 Not in a thread yet"},
        {"braces in the wrong order", "} \"thread\":\"q3-report\" {", "\u2192 Not in a thread yet"},
        {"a number where a text belongs", "{\"thread\":7,\"name\":\"Tax return\"}", "\u2192 Not in a thread yet"},
        {"a list where a text belongs", "{\"name\":[\"Tax\"]}", "\u2192 Not in a thread yet"},
        {"not JSON between braces", "{thread: q3-report}", "\u2192 Not in a thread yet"},
        {"markup stays text", "{\"name\":\"<b>Bold</b>\"}", "\u2192 New: <b>Bold</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SentRequests::answerDestination(QString::fromUtf8(c.answer), titles()), QString::fromUtf8(c.destination));
    }
}

TEST(SentRequestsTest, ListShowsFiveThenAtMostTwoHundredWithItsButton)
{
    struct Case {
        int groups;
        bool showAll;
        int shown;
        std::optional<QString> button;
    };
    const Case cases[] = {
        {0, false, 0, std::nullopt},
        {5, false, 5, std::nullopt},
        {5, true, 5, std::nullopt},
        {6, false, 5, QStringLiteral("Show all 6 windows")},
        {6, true, 6, QStringLiteral("Show fewer")},
        {250, false, 5, QStringLiteral("Show all 250 windows")},
        {250, true, 200, QStringLiteral("Show fewer")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.groups << (c.showAll ? " all" : " short"));
        EXPECT_EQ(SentRequests::shownCount(c.groups, c.showAll), c.shown);
        EXPECT_EQ(SentRequests::showAllButton(c.groups, c.showAll), c.button);
    }
}

TEST(SentRequestsTest, CaptionWritesTheCountTheLocalesWay)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(SentRequests::caption(0, english), std::nullopt);
    EXPECT_EQ(SentRequests::caption(12, english), QStringLiteral("12, exactly as sent"));
    EXPECT_EQ(SentRequests::caption(1234, english), QStringLiteral("1,234, exactly as sent"));
    EXPECT_EQ(SentRequests::caption(1234, QLocale(QLocale::German, QLocale::Germany)),
        QStringLiteral("1.234, exactly as sent"));
}

TEST(SentRequestsTest, UnansweredLineCountsFailuresWithTheNewestTime)
{
    EXPECT_EQ(SentRequests::unansweredLine({}), std::nullopt);
    const QList<ClaudeLogLine> failed = SentRequests::newestFirst({
        sentAt(at(9, 0), QStringLiteral("a"), QStringLiteral("empty answer")),
        sentAt(at(11, 45), QStringLiteral("b"), QStringLiteral("error 429")),
        sentAt(at(10, 0), QStringLiteral("c"), QStringLiteral("no answer (offline)")),
    });
    EXPECT_EQ(SentRequests::unansweredLine(failed),
        QStringLiteral("3 requests got no answer back, last at 11:45. Nothing was sorted from them."));
}

} // namespace
