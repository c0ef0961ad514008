/*
 * Runs the file helpers on real files in a temporary folder: appending with trimming, rewriting
 * lines, setting unreadable files aside, writing the debug log and replacing files whole. Appends,
 * rewrites and log lines go through a queue, so the tests call t.flush() before they read; the
 * functions in detail, rewriteLinesAndWait() and writeAtomically() have done their work when they
 * return. One rule runs through the tests: what cannot be handled properly, such as a link, a
 * folder or bytes that are not UTF-8, is left as it is.
 */
#include "model/FileHelpers.h"
#include "support/TestRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

// The length includes the line feed, so it must be at least 1 and sizes can be added up directly.
QByteArray lineOf(int length, char fill = 'a')
{
    QByteArray b(length - 1, fill);
    b += '\n';
    return b;
}

} // namespace

TEST(AppendToFile, CreatesFolderAndFileAndNeverTrimsANewFile)
{
    TestRuntime t;
    const QString path = t.path("deep/folder/log.txt");
    // Larger than the limit on purpose: the limit applies to a file that already exists, so a
    // first write is kept whole.
    const QByteArray big = QByteArray(3000000, 'x');
    appendToFile(t.rt(), big, path, kDebugLogLimit);
    t.flush();
    EXPECT_EQ(QFileInfo(path).size(), 3000000);
}

TEST(AppendToFile, TrimsOnlyPastTheLimit)
{
    TestRuntime t;
    const QString path = t.path("debug.log");
    // 1999990 bytes of 100-byte lines minus ten, then exactly ten more: not trimmed.
    QByteArray start;
    // Ends at 1999900 bytes, as one more line of 100 would pass 1999990. The line added after the
    // loop fills the remaining 90.
    while (start.size() + 100 <= 1999990)
        start += lineOf(100);
    start += lineOf(1999990 - int(start.size()));
    ASSERT_EQ(start.size(), 1999990);
    writeFile(path, start);
    // Brings the file to exactly 2000000 bytes, the limit itself, which is still allowed.
    appendToFile(t.rt(), lineOf(10), path, kDebugLogLimit);
    t.flush();
    EXPECT_EQ(QFileInfo(path).size(), 2000000);

    writeFile(path, start);
    // One byte more, 2000001 in total, sets off the trim.
    appendToFile(t.rt(), lineOf(11, 'z'), path, kDebugLogLimit);
    t.flush();
    const QByteArray kept = readFile(path);
    EXPECT_LE(kept.size(), kTrimKeepBytes);
    // The cut moves forward to the next line start, which costs at most the rest of one 100-byte
    // line. A smaller file would mean that whole lines were lost.
    EXPECT_GT(kept.size(), kTrimKeepBytes - 101);
    // It starts at a line start and keeps the appended line.
    EXPECT_EQ(kept.left(99), QByteArray(99, 'a'));
    EXPECT_TRUE(kept.endsWith(lineOf(11, 'z')));
}

TEST(AppendToFile, TrimWithoutLineFeedKeepsExactlyTheTail)
{
    TestRuntime t;
    const QString path = t.path("log.txt");
    writeFile(path, QByteArray(900000, 'q') + QByteArray(200, 'r'));
    // Called directly, so there is no queue to wait for. With no line feed to move forward to, the
    // cut stays where it falls; looking further for a line start would leave nothing.
    detail::trimLogFile(path);
    const QByteArray kept = readFile(path);
    EXPECT_EQ(kept.size(), kTrimKeepBytes);
    EXPECT_TRUE(kept.endsWith(QByteArray(200, 'r')));
}

TEST(AppendToFile, StartsANewLineAfterOneCutShort)
{
    TestRuntime t;
    const QString path = t.path("seen.jsonl");
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    // A last line without its line feed is one that was cut short. The append ends it first, so
    // just the torn record stays unreadable and the new one is not glued to it. A complete or
    // empty file gets no extra line feed, which would make a blank line.
    const Case cases[] = {
        {"{\"a\":1}\n{\"tor", "{\"a\":1}\n{\"tor\n{\"b\":2}\n"},
        {"{\"a\":1}\n", "{\"a\":1}\n{\"b\":2}\n"},
        {"", "{\"b\":2}\n"},
    };
    for (const Case& c : cases) {
        writeFile(path, c.before);
        appendToFile(t.rt(), "{\"b\":2}\n", path);
        t.flush();
        EXPECT_EQ(readFile(path), c.after) << c.before.constData();
    }
}

TEST(AppendToFile, AnExistingEntryThatCannotBeOpenedIsLeftAlone)
{
    TestRuntime t;
    // Something that exists but cannot be opened as a file (even by root): a folder.
    const QString path = t.path("log.txt");
    // Writing a file below this path turns the path itself into a folder.
    writeFile(path + "/inside", "precious\n");
    appendToFile(t.rt(), "new line\n", path);
    t.flush();
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(readFile(path + "/inside"), "precious\n");
}

TEST(AppendToFile, ALinkedLogIsNeverAppendedTrimmedOrRewrittenThrough)
{
    TestRuntime t;
    const QString log = t.rt().dataPath("debug.log");
    QDir().mkpath(t.rt().dataDirectory());
    // A file outside the data folder, past the log's limit, that debug.log names.
    const QString outside = t.path("elsewhere/big.txt");
    QByteArray big;
    // At least 500000 bytes past the limit, so an append that followed the link would also trim,
    // and the change in size could not be missed.
    while (big.size() < kDebugLogLimit + 500000)
        big += lineOf(100, 'b');
    writeFile(outside, big);
    ASSERT_TRUE(QFile::link(outside, log));
    debugLog(t.rt(), QStringLiteral("one more line"));
    // The filter drops every line, so a rewrite through the link would empty the file outside.
    rewriteLines(t.rt(), log, [](QStringView) { return false; });
    t.flush();
    EXPECT_TRUE(QFileInfo(log).isSymLink());
    // Compared as a plain condition, so a failure does not print megabytes of text.
    EXPECT_TRUE(readFile(outside) == big);
    // Hidden files are listed too, which would reveal a temporary file left next to the target.
    EXPECT_TRUE(QDir(t.path("elsewhere")).entryList(QDir::Files | QDir::Hidden) == QStringList{"big.txt"});

    // A link to nowhere makes no file where it points.
    const QString other = t.rt().dataPath("api-log/2026-05-20.jsonl");
    QDir().mkpath(QFileInfo(other).path());
    // Qt reports a link to a missing target as not existing. A check for existence alone would
    // take this for a new log, and opening it would create the file at the other end.
    ASSERT_TRUE(QFile::link(t.path("elsewhere/new.jsonl"), other));
    appendToFile(t.rt(), "{}\n", other);
    t.flush();
    EXPECT_FALSE(QFileInfo::exists(t.path("elsewhere/new.jsonl")));
}

TEST(RewriteLines, DropsBlankLinesAndKeepsOrder)
{
    TestRuntime t;
    const QString path = t.path("seen.jsonl");
    // The last line has no line feed; it is kept and gets one.
    writeFile(path, "one\n\ntwo\nthree\n\n\nfour");
    rewriteLines(t.rt(), path, [](QStringView line) { return line != u"three"; });
    t.flush();
    EXPECT_EQ(readFile(path), "one\ntwo\nfour\n");

    // With no line left the file stays, empty, rather than being removed.
    rewriteLines(t.rt(), path, [](QStringView) { return false; });
    t.flush();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(RewriteLines, LeavesFilesThatAreNotUtf8OrMissing)
{
    TestRuntime t;
    const QString path = t.path("bad.jsonl");
    // The bytes FF and FE cannot occur in UTF-8. Decoding and writing back would alter them, so
    // the file stays untouched, although the filter would have dropped every line.
    writeFile(path, "ok\n\xff\xfe broken\n");
    rewriteLines(t.rt(), path, [](QStringView) { return false; });
    rewriteLines(t.rt(), t.path("missing.jsonl"), [](QStringView) { return false; });
    t.flush();
    EXPECT_EQ(readFile(path), "ok\n\xff\xfe broken\n");
    // There is nothing to rewrite, and an empty file must not appear instead.
    EXPECT_FALSE(QFileInfo::exists(t.path("missing.jsonl")));
}

TEST(RewriteLines, SeesAnAppendQueuedBeforeIt)
{
    TestRuntime t;
    const QString path = t.path("log.jsonl");
    appendToFile(t.rt(), "first\n", path);
    appendToFile(t.rt(), "second\n", path);
    // Nothing is flushed in between, so the file may not exist yet when this is queued. It works
    // because the queue runs in order, with both appends done before the rewrite reads.
    rewriteLines(t.rt(), path, [](QStringView line) { return line == u"second"; });
    t.flush();
    EXPECT_EQ(readFile(path), "second\n");
}

TEST(RewriteLines, TellsWhetherTheFileHoldsOnlyTheKeptLines)
{
    // Forgetting trusts this answer: a file still holding a dropped line is never
    // reported as rewritten.
    struct Case {
        const char* name;
        std::function<void(TestRuntime&, const QString&)> plant;
        bool rewritten;
        QByteArray after; // the file's bytes afterwards; empty: not checked
    };
    const auto holding = [](TestRuntime&, const QString& path) { writeFile(path, "keep\ndrop\n"); };
    // The answer is about what the file still holds, not about whether anything was written: a
    // missing file and one without a line to drop both give true. A link, bytes that are not UTF-8
    // and a folder give false, as the dropped line could still be there.
    const Case cases[] = {
        {"an ordinary file", holding, true, "keep\n"},
        {"a missing file", [](TestRuntime&, const QString&) {}, true, {}},
        {"a file that keeps every line", [](TestRuntime&, const QString& path) { writeFile(path, "keep\n"); }, true, "keep\n"},
        {"a link to a file elsewhere",
         [](TestRuntime& t, const QString& path) {
             writeFile(t.path("elsewhere/log.jsonl"), "keep\ndrop\n");
             // ASSERT_TRUE returns from this lambda alone; the rest of the case still runs.
             ASSERT_TRUE(QFile::link(t.path("elsewhere/log.jsonl"), path));
         },
         false, "keep\ndrop\n"},
        {"bytes that are not UTF-8", [](TestRuntime&, const QString& path) { writeFile(path, "keep\ndrop \xff\n"); }, false,
         "keep\ndrop \xff\n"},
        {"a folder in the file's place", [](TestRuntime&, const QString& path) { QDir().mkpath(path + "/inside"); }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime t;
        const QString path = t.path("seen/log.jsonl");
        QDir().mkpath(t.path("seen"));
        c.plant(t, path);
        const auto keep = [](QStringView line) { return !line.startsWith(u"drop"); };
        // Works at once on the calling thread, so no flush is needed before the check.
        EXPECT_EQ(detail::rewriteNow(path, keep), c.rewritten);
        if (!c.after.isEmpty()) {
            // For the link this reads the file it points to, which must still hold both lines.
            EXPECT_EQ(readFile(path), c.after);
        }
        // The queued form waits behind an append and answers the same.
        if (c.rewritten && QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) {
            // The append is only queued here. If the rewrite did not wait its turn, "drop late"
            // would be written after it and remain in the file.
            appendToFile(t.rt(), "drop late\n", path);
            EXPECT_TRUE(rewriteLinesAndWait(t.rt(), path, keep));
            EXPECT_EQ(readFile(path), c.after);
        } else if (!c.rewritten) {
            // The refusals left the files as planted, so asking again through the queue has to
            // give the same answer.
            EXPECT_FALSE(rewriteLinesAndWait(t.rt(), path, keep));
        }
    }
}

TEST(SetAside, MovesTheFileAndLogsBothNames)
{
    // Local time, one hour ahead of UTC on this date. The new file name carries the local
    // 09:15:02, while the log line is stamped 08:15:02Z.
    TestRuntime t(local(2026, 3, 5, 9, 15, 2));
    const QString path = t.rt().dataPath("state.json");
    writeFile(path, "{broken");
    // True means that the path is now free for a new file.
    EXPECT_TRUE(setAsideUnreadable(t.rt(), path));
    t.flush();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readFile(t.rt().dataPath("state.unreadable-2026-03-05-091502.json")), "{broken");
    EXPECT_EQ(readFile(t.rt().dataPath("debug.log")),
              "2026-03-05T08:15:02Z set aside state.json as state.unreadable-2026-03-05-091502.json: Vesk could not "
              "read it\n");
}

TEST(SetAside, MissingFileDoesNothing)
{
    TestRuntime t;
    // A missing file leaves the path free as well, so the answer is true, but nothing was moved
    // and nothing is logged.
    EXPECT_TRUE(setAsideUnreadable(t.rt(), t.rt().dataPath("threads.json")));
    t.flush();
    EXPECT_FALSE(QFileInfo::exists(t.rt().dataPath("debug.log")));
}

TEST(DebugLog, OneMessageStaysOneLine)
{
    TestRuntime t;
    // A raw line feed would split the message in two, and the second half would look like an entry
    // without a time. The quotes stay as they are.
    debugLog(t.rt(), QStringLiteral("opened \"a\nb\r\""));
    t.flush();
    EXPECT_EQ(readFile(t.rt().dataPath("debug.log")), "2026-03-05T08:00:00Z opened \"a\\nb\\r\"\n");
}

TEST(DebugLog, ControlAndDirectionCharactersOfOutsideTextAreEscaped)
{
    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("ignored tolm://") + QChar(0) + QStringLiteral("resume"), "ignored tolm://\\u0000resume"},
        {QStringLiteral("open url tolm://\x1b[31mred"), "open url tolm://\\u001b[31mred"},
        {QStringLiteral("a\tb\x7f c\u0085d\u009b"), "a\\tb\\u007f c\\u0085d\\u009b"},
        // Overrides, embeddings, isolates and marks that reorder what a line shows.
        {QStringLiteral("x\u202Egnp.exe y\u2066z\u2069 \u200E\u200F\u061C"),
         "x\\u202egnp.exe y\\u2066z\\u2069 \\u200e\\u200f\\u061c"},
        {QStringLiteral("line\u2028para\u2029end"), "line\\u2028para\\u2029end"},
        {QStringLiteral("C:\\new \"Caf\u00e9 \u2014 \u65e5\u672c\" \U0001F600"),
         QStringLiteral("C:\\\\new \"Caf\u00e9 \u2014 \u65e5\u672c\" \U0001F600")},
    };
    for (const auto& [message, logged] : rows) {
        // A new runtime for each row, so the log holds one line and can be compared whole.
        TestRuntime t;
        debugLog(t.rt(), message);
        t.flush();
        EXPECT_EQ(QString::fromUtf8(readFile(t.rt().dataPath("debug.log"))),
                  QStringLiteral("2026-03-05T08:00:00Z ") + logged + QLatin1Char('\n'))
            << logged.toStdString();
    }
}

TEST(DebugLog, AClockFarOffStillStampsEachLine)
{
    // Qt's ISO text is empty for years past 9999, which would leave the line without a time. The
    // year is written with a plus sign and all its digits instead.
    TestRuntime t(QDateTime(QDate(10026, 3, 5), QTime(8, 0), Qt::UTC));
    debugLog(t.rt(), QStringLiteral("opened"));
    t.flush();
    EXPECT_EQ(readFile(t.rt().dataPath("debug.log")), "+10026-03-05T08:00:00Z opened\n");
}

TEST(WriteAtomically, KeepsTheAccessRightsOfTheFileItReplaces)
{
    TestRuntime t;
    const QString path = t.path("store.json");
    writeFile(path, "one");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The content is replaced by a new file, which would otherwise bring its own access rights and
    // could open a private file to others.
    ASSERT_TRUE(writeAtomically("two", path));
    // Qt also reports what the current user may do, so the two owner rights come back with their
    // user counterparts.
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser);
}

TEST(WriteAtomically, ReplacesWholeAndKeepsOldOnFailure)
{
    TestRuntime t;
    const QString path = t.path("a/b/store.json");
    // The folders a and b do not exist yet and are created on the way.
    EXPECT_TRUE(writeAtomically("one", path));
    EXPECT_TRUE(writeAtomically("two", path));
    EXPECT_EQ(readFile(path), "two");
    // A folder where the file should be cannot be replaced, also not by root: the write
    // fails and leaves what is there as it was.
    const QString blocked = t.path("a/c/store.json");
    ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
    writeFile(blocked + "/inside/keep.json", "kept");
    EXPECT_FALSE(writeAtomically("three", blocked));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(readFile(blocked + "/inside/keep.json"), "kept");
    // The temporary file never stays behind.
    EXPECT_EQ(QDir(t.path("a/b")).entryList(QDir::Files), QStringList{"store.json"});
    // Folders are listed here as well, because store.json is one; a leftover temporary file would
    // be a second name.
    EXPECT_EQ(QDir(t.path("a/c")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"store.json"});
}
