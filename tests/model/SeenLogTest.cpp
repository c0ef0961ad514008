/*
 * Covers the records of what was on screen: a Sighting closed with an end time becomes a
 * SeenEntry, which SeenLog appends as one JSON line to the file of its day. forgetSeenEntries
 * later drops lines by the visit's end, while the file is chosen by its start, which is why times
 * around 04:00 matter in the tests. The exact bytes of a line are checked as well, as is
 * ClaudeLogLine, another one-line record.
 */
#include "model/ClaudeLogLine.h"
#include "model/SeenLog.h"
#include "support/TestRuntime.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

Sighting sighting(const QDateTime& start, std::optional<QString> title = QStringLiteral("Inbox"),
                  std::optional<QString> url = QStringLiteral("mail.example.com/inbox"))
{
    // The last two values leave the document absent and nameInside false.
    return Sighting{QStringLiteral("Mail"), QStringLiteral("com.example.mail"), title, url, start, {}, false};
}

} // namespace

TEST(SeenLog, FilesAVisitUnderTheDayKeyOfItsStart)
{
    TestRuntime t(local(2026, 3, 5, 4, 3));
    // The visit starts at 03:58, before the day changes at 04:00, so it belongs to 4 March
    // although it ends on the 5th.
    const auto entry = SeenEntry::closing(sighting(local(2026, 3, 5, 3, 58)), local(2026, 3, 5, 4, 3));
    SeenLog::appendSeen(t.rt(), entry);
    const QByteArray line = readFile(t.rt().dataPath("seen/2026-03-04.jsonl"));
    // Times are in UTC, an hour behind Berlin in March, and the fields keep this order. From 03:58
    // to 04:03 is 300 seconds.
    EXPECT_EQ(line, "{\"start\":\"2026-03-05T02:58:00Z\",\"end\":\"2026-03-05T03:03:00Z\",\"seconds\":300,"
                    "\"app\":\"Mail\",\"bundleID\":\"com.example.mail\",\"title\":\"Inbox\","
                    "\"url\":\"mail.example.com/inbox\"}\n");
    EXPECT_FALSE(QFileInfo::exists(t.rt().dataPath("seen/2026-03-05.jsonl")));
}

TEST(SeenLog, SecondsRoundHalfAwayFromZero)
{
    // 1400 ms give 1 second; 1500 ms, exactly half way, give 2.
    const QDateTime start = local(2026, 3, 5, 9, 0);
    EXPECT_EQ(SeenEntry::closing(sighting(start), start.addMSecs(1400)).seconds, 1);
    EXPECT_EQ(SeenEntry::closing(sighting(start), start.addMSecs(1500)).seconds, 2);
}

TEST(SeenLog, AbsentTitleAndUrlAreLeftOutAndSlashesStayPlain)
{
    const QDateTime start = local(2026, 3, 5, 9, 0);
    // With neither value present the keys themselves must be missing, not set to null.
    const auto bare = SeenEntry::closing(sighting(start, std::nullopt, std::nullopt), start.addSecs(5));
    EXPECT_FALSE(bare.line().contains("title"));
    EXPECT_FALSE(bare.line().contains("url"));
    const auto slashed = SeenEntry::closing(sighting(start, QStringLiteral("a/b"), std::nullopt), start.addSecs(5));
    EXPECT_TRUE(slashed.line().contains("\"title\":\"a/b\""));
    EXPECT_EQ(SeenEntry::fromLine(slashed.line()), slashed);
}

TEST(SeenLog, ForgetRemovesVisitsEndingAtOrAfterTheCutoff)
{
    TestRuntime t(local(2026, 3, 5, 9, 50));
    const auto visit = [&](int h1, int m1, int s1, int h2, int m2, int s2) {
        return SeenEntry::closing(sighting(local(2026, 3, 5, h1, m1, s1)), local(2026, 3, 5, h2, m2, s2)).line();
    };
    const QString today = t.rt().dataPath("seen/2026-03-05.jsonl");
    // With the cut-off at 09:45, the visits ending at 09:50 and exactly at 09:45 go, while the one
    // ending at 09:44:59 stays. The start does not count: all three began at 09:30.
    writeFile(today, visit(9, 30, 0, 9, 50, 0) + "\n" + visit(9, 30, 0, 9, 45, 0) + "\n\n" + visit(9, 30, 0, 9, 44, 59)
                         + "\n{damaged\n");
    SeenLog::forgetSeenEntries(t.rt(), local(2026, 3, 5, 9, 45));
    // The empty line is dropped, but the line that cannot be read is kept as it was.
    EXPECT_EQ(readFile(today), visit(9, 30, 0, 9, 44, 59) + "\n{damaged\n");
}

// A cutoff before 04:00 reaches the day that ended then: a visit that began before 04:00
// is filed there. Days before the cutoff's day are never touched.
TEST(SeenLog, ForgetReachesYesterdaysFileWhenTheCutoffFallsBeforeFour)
{
    TestRuntime t(local(2026, 3, 5, 4, 5));
    const auto visit = [](const QDateTime& start, const QDateTime& end) {
        return SeenEntry::closing(sighting(start), end).line() + "\n";
    };
    const QString yesterday = t.rt().dataPath("seen/2026-03-04.jsonl");
    const QString dayBefore = t.rt().dataPath("seen/2026-03-03.jsonl");
    // Ends one second before the cut-off of 03:50, so it must survive.
    const QByteArray kept = visit(local(2026, 3, 5, 3, 30), local(2026, 3, 5, 3, 49, 59));
    // Starts at 03:55 and is filed under 4 March, though it ends after 04:00 on the 5th.
    writeFile(yesterday, kept + visit(local(2026, 3, 5, 3, 55), local(2026, 3, 5, 4, 1)));
    // By its end, 03:55, this visit would be forgotten too. It stays because the file for 3 March
    // is not opened to forgetting at all.
    const QByteArray old = visit(local(2026, 3, 4, 3, 0), local(2026, 3, 5, 3, 55)); // damaged by hand
    writeFile(dayBefore, old);
    SeenLog::forgetSeenEntries(t.rt(), local(2026, 3, 5, 3, 50));
    EXPECT_EQ(readFile(yesterday), kept);
    EXPECT_EQ(readFile(dayBefore), old);

    // A cutoff after 04:00 leaves yesterday's file alone.
    const QByteArray late = visit(local(2026, 3, 5, 3, 58), local(2026, 3, 5, 4, 2));
    writeFile(yesterday, late);
    // The visit ends at 04:02, after the cut-off, so it would be lost if yesterday's file were
    // still searched.
    SeenLog::forgetSeenEntries(t.rt(), local(2026, 3, 5, 4, 1));
    EXPECT_EQ(readFile(yesterday), late);
}

TEST(Sighting, SamePlaceIgnoresAppNameStartAndDocument)
{
    const QDateTime start = local(2026, 3, 5, 9, 0);
    Sighting a = sighting(start);
    Sighting b = a;
    b.app = QStringLiteral("Other");
    b.start = start.addSecs(60);
    b.document = QStringLiteral("/x");
    EXPECT_TRUE(a.samePlace(b));
    EXPECT_FALSE(a == b);

    // A missing title is not the same as any given title, even with the same app and address.
    Sighting untitled = sighting(start, std::nullopt);
    EXPECT_FALSE(a.samePlace(untitled));
    EXPECT_FALSE(untitled.samePlace(std::nullopt));
    // No sighting at all differs from one that has neither title nor address.
    EXPECT_FALSE(sighting(start, std::nullopt, std::nullopt).samePlace(std::nullopt));
}

TEST(Sighting, JsonRoundTripAndRequiredNameInside)
{
    Sighting s = sighting(local(2026, 3, 5, 9, 0), QStringLiteral("Plan"), std::nullopt);
    s.document = QStringLiteral("file:///a");
    EXPECT_EQ(Sighting::fromJson(s.toJson()), s);
    auto j = s.toJson();
    // nameInside must be present even when false: without it reading throws instead of assuming a
    // value.
    j.erase("nameInside");
    EXPECT_ANY_THROW(Sighting::fromJson(j));
}

TEST(ClaudeLogLine, OneLineWithEscapedBreaksAndPlainSlashes)
{
    ClaudeLogLine l{local(2026, 3, 5, 9, 0), QStringLiteral("claude-haiku-5-5"), QStringLiteral("match"),
                    QStringLiteral("a/b\nc"), QStringLiteral("{\"thread\":\"x/y\"}\n"), 10, 2, 850};
    const QByteArray line = l.line();
    // The answer text ends in a line break, which must be escaped, since a raw one would split the
    // record in two.
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_TRUE(line.contains("a/b\\nc"));
    EXPECT_TRUE(line.startsWith("{\"at\":\"2026-03-05T08:00:00Z\",\"model\":"));
    EXPECT_EQ(ClaudeLogLine::fromLine(line), l);
    auto j = l.toJson();
    j.erase("ms");
    // A missing field gives an empty result here, where Sighting::fromJson throws.
    EXPECT_FALSE(ClaudeLogLine::fromLine(json::compact(j)));
}

// The line is written by hand at every switch of window: it must read back exactly as
// the store's serializer would have written it, whatever the titles hold.
TEST(SeenLog, ALineIsWhatTheSerializerWrites)
{
    // Covers quotes, backslashes, control characters, text beyond ASCII, lone surrogates and the
    // empty string, which must come back as present but empty.
    const QString texts[] = {
        QStringLiteral("Inbox"),
        QStringLiteral("He said \"hi\" \\ back/slash"),
        QStringLiteral("tab\there\nnew line\r\x01\x1f\b\f end"),
        QString::fromUtf8("Übersicht — Q3 ✓ 😀 日本"),
        QString(QChar(0xD800)) + QStringLiteral(" lone surrogate ") + QChar(0xDC00),
        QString(QChar(0x7f)) + QStringLiteral(" delete"),
        QString(),
    };
    for (const QString& text : texts) {
        for (const bool withOptionals : {true, false}) {
            // From 03:58:00 to 04:03:07 is 307 seconds. Title and address are either both present
            // or both absent.
            SeenEntry e = SeenEntry::closing(
                sighting(local(2026, 3, 5, 3, 58), withOptionals ? std::optional(text) : std::nullopt,
                         withOptionals ? std::optional(text + QStringLiteral("/page")) : std::nullopt),
                local(2026, 3, 5, 4, 3, 7));
            // App and bundle id are replaced after closing, so that the difficult text passes
            // through every text field of the line.
            e.app = text;
            e.bundleID = text + QStringLiteral(".id");
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(e.line(), json::compact(e.toJson()));
            const auto back = SeenEntry::fromLine(e.line());
            ASSERT_TRUE(back);
            // A lone surrogate has no UTF-8 form: both writers put a question mark.
            EXPECT_EQ(back->title, e.title ? std::optional(QString::fromUtf8(e.title->toUtf8())) : std::nullopt);
            EXPECT_EQ(back->seconds, e.seconds);
        }
    }
}
