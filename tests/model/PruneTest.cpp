/*
 * Plants log files and day files in a runtime's data folder, prunes them and compares what is
 * left, byte for byte where nothing may change. Logs in seen/ and api-log/ are deleted by the date
 * in their name, while old day files are thinned to their thread entries. pruneOldLogs does both
 * with one cut-off counted back from the clock's day; pruneDayFiles takes the cut-off as a day
 * key. The summary in debug.log is read only after a flush.
 */
#include "DayDataSupport.h"
#include "model/History.h"
#include "model/Prune.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vesk;
using namespace vesk::test;

// Fourteen days back from 20 May gives the cut-off 2026-05-06. That day itself stays, so
// 2026-05-05 is the newest log that goes.
TEST(Prune, OldLogsGoAndTheLastFourteenDaysStay)
{
    // 02:00 on 21 May still belongs to the day of 20 May: same cut-off.
    for (const QDateTime& now : {local(2026, 5, 20, 10, 0), local(2026, 5, 21, 2, 0)}) {
        TestRuntime t(now);
        for (const char* folder : {"seen", "api-log"}) {
            const QString dir = t.rt().dataPath(QLatin1String(folder)) + QLatin1Char('/');
            // Only 2026-04-01 and 2026-05-05 are a full day key plus .jsonl and also older than
            // the cut-off. 2026-05-21 lies ahead of the clock's day and stays. The last four names
            // are hidden, end differently or write the day with one digit.
            for (const char* name : {"2026-04-01.jsonl", "2026-05-05.jsonl", "2026-05-06.jsonl", "2026-05-20.jsonl",
                                     "2026-05-21.jsonl", ".hidden", "2026-01-01.txt", "2026-01-01.jsonl.bak",
                                     "2026-01-1.jsonl"})
                writeFile(dir + QLatin1String(name), "{}\n");
            // A folder or a link whose name sorts early is not a log file.
            QDir().mkpath(dir + QStringLiteral("2026-01-01.jsonl"));
            writeFile(t.path("outside.txt"), "not Vesk's");
            QFile::link(t.path("outside.txt"), dir + QStringLiteral("2026-04-02.jsonl"));
        }
        pruneOldLogs(t.rt(), 14);
        for (const char* folder : {"seen", "api-log"}) {
            // Hidden must be asked for, or .hidden would be missing from the list. The planted
            // link is listed because its target exists: without QDir::System a broken link is left
            // out.
            QStringList left = QDir(t.rt().dataPath(QLatin1String(folder)))
                                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            std::sort(left.begin(), left.end());
            EXPECT_EQ(left, (QStringList{".hidden", "2026-01-01.jsonl", "2026-01-01.jsonl.bak", "2026-01-01.txt",
                                         "2026-01-1.jsonl", "2026-04-02.jsonl", "2026-05-06.jsonl", "2026-05-20.jsonl",
                                         "2026-05-21.jsonl"}))
                << folder << " at " << now.toString(Qt::ISODate).toStdString();
        }
        t.flush();
        // Two logs in each of two folders make four; the folder and the link named like old logs
        // are not counted.
        EXPECT_TRUE(readFile(t.rt().dataPath("debug.log"))
                        .endsWith(" pruned 4 old log files; kept the days from 2026-05-06 on\n"));
    }
}

TEST(Prune, AClockFarAheadSaysWhatItRemoved)
{
    TestRuntime t(local(2099, 1, 10, 10, 0));
    writeFile(t.rt().dataPath("seen/2026-05-19.jsonl"), "{}\n");
    writeFile(t.rt().dataPath("seen/2026-05-20.jsonl"), "{}\n");
    // 10 January 2099 less fourteen days is 27 December 2098, so both logs of 2026 are past the
    // cut-off.
    pruneOldLogs(t.rt(), 14);
    t.flush();
    EXPECT_FALSE(QFile::exists(t.rt().dataPath("seen/2026-05-20.jsonl")));
    // Compares the whole file, so this pruning may log nothing else. 10:00 in Berlin's winter time
    // is 09:00 UTC.
    EXPECT_EQ(readFile(t.rt().dataPath("debug.log")),
              "2099-01-10T09:00:00Z pruned 2 old log files; kept the days from 2098-12-27 on\n");
}

TEST(Prune, AClockPastTheLastDayKeyKeepsEverythingAndSaysSo)
{
    // Fourteen days earlier is 27 December 10000, a date with a five-digit year, which as text
    // would sort before 2026. On 10 January 10000 the cut-off would still be 9999-12-27.
    TestRuntime t(local(10001, 1, 10, 10, 0));
    writeFile(t.rt().dataPath("seen/2026-05-20.jsonl"), "{}\n");
    pruneOldLogs(t.rt(), 14);
    t.flush();
    EXPECT_TRUE(QFile::exists(t.rt().dataPath("seen/2026-05-20.jsonl")));
    const QByteArray log = readFile(t.rt().dataPath("debug.log"));
    EXPECT_TRUE(log.endsWith(" pruned 0 old log files; kept every day: the clock is past the last day key\n")) << log.constData();
}

TEST(Prune, DayFilesBeforeTheCutoffKeepOnlyTheirThreadEntries)
{
    // 1 March is the oldest of the two weeks past days are kept for: its decoded form
    // must go with the thinning.
    TestRuntime t(local(2026, 3, 14, 10, 0));
    const QDateTime at = local(2026, 3, 1, 9, 0);
    // Entries 0 and 3 match a thread and must survive; the two between them and the candidate must
    // go.
    const DayFile mixed{{entry(at, threadMatch("a"), "a.example"), entry(at.addSecs(60), kindMatch(Match::Kind::notWork)),
                         entry(at.addSecs(120), kindMatch(Match::Kind::unknown)),
                         entry(at.addSecs(180), threadMatch("b"))},
                        {candidateAt("c", at, at)}};
    writeDay(t, "2026-03-01", mixed);
    // The same content, with times of 1 March, lies under three day names: the file's name
    // decides, not the times inside it.
    writeDay(t, "2026-03-02", mixed);
    writeDay(t, "2026-03-05", mixed);
    writeFile(dayPath(t, "2026-02-27").replace(".json", ".txt"), mixed.encode());
    // Already thin, in a form this program would not write: must stay byte for byte.
    const QByteArray thin = DayFile{{entry(at, threadMatch("a"))}, {}}.toJson().dump().c_str();
    writeFile(dayPath(t, "2026-02-28"), thin);
    // An entry without any fields: the file must stay as it is, not be thinned to an empty one.
    writeFile(dayPath(t, "2026-02-26"), "{\"entries\":[{}],\"candidates\":[]}");
    // Starts with an old day key but has more before .json, so it is no day file. Its mixed
    // content would shrink if it were taken for one.
    writeFile(t.rt().dataPath("days/2026-02-25.unreadable-2026-02-25-100000.json"), mixed.encode());

    // A reader that saw the old content must see the thinned one afterwards.
    EXPECT_EQ(History::loadDay(t.rt(), "2026-03-01"), mixed);
    // The cut-off is the first day kept whole: 2026-03-01 is thinned, 2026-03-02 is not.
    pruneDayFiles(t.rt(), "2026-03-02");

    const DayFile kept{{mixed.entries[0], mixed.entries[3]}, {}};
    EXPECT_EQ(DayFile::decode(readFile(dayPath(t, "2026-03-01"))), kept);
    EXPECT_EQ(History::loadDay(t.rt(), "2026-03-01"), kept);
    EXPECT_EQ(readFile(dayPath(t, "2026-03-02")), mixed.encode());
    EXPECT_EQ(readFile(dayPath(t, "2026-03-05")), mixed.encode());
    EXPECT_EQ(readFile(dayPath(t, "2026-02-27").replace(".json", ".txt")), mixed.encode());
    EXPECT_EQ(readFile(dayPath(t, "2026-02-28")), thin);
    EXPECT_EQ(readFile(dayPath(t, "2026-02-26")), "{\"entries\":[{}],\"candidates\":[]}");
    EXPECT_EQ(readFile(t.rt().dataPath("days/2026-02-25.unreadable-2026-02-25-100000.json")), mixed.encode());
}

TEST(Prune, OldLogsThinTheDayFilesWithTheSameCutoff)
{
    TestRuntime t(local(2026, 5, 20, 10, 0));
    const QDateTime at = local(2026, 5, 5, 9, 0);
    const DayFile mixed{{entry(at, threadMatch("a")), entry(at, kindMatch(Match::Kind::notWork))}, {}};
    writeDay(t, "2026-05-05", mixed);
    writeDay(t, "2026-05-06", mixed);
    pruneOldLogs(t.rt(), 14);
    EXPECT_EQ(DayFile::decode(readFile(dayPath(t, "2026-05-05"))).entries.size(), 1);
    EXPECT_EQ(DayFile::decode(readFile(dayPath(t, "2026-05-06"))).entries.size(), 2);
}

TEST(Prune, NeverDeletesOrRewritesThroughALink)
{
    // What lies elsewhere, reached through links in the data folder: old logs and an old
    // day file that pruning would otherwise remove or thin.
    const QDateTime at = local(2026, 4, 1, 9, 0);
    const QByteArray mixed
        = DayFile{{entry(at, threadMatch("a")), entry(at, kindMatch(Match::Kind::notWork))}, {candidateAt("c", at, at)}}
              .encode();
    struct Case {
        const char* name;
        // Makes the links from `data` to `elsewhere`; answers what elsewhere must keep.
        std::function<QStringList(const QString& data, const QString& elsewhere)> setUp;
        const char* logged;
    };
    const auto plant = [&](const QString& elsewhere) {
        writeFile(elsewhere + "/seen/2026-04-01.jsonl", "{}\n");
        writeFile(elsewhere + "/api-log/2026-04-01.jsonl", "{}\n");
        writeFile(elsewhere + "/days/2026-04-01.json", mixed);
        // Paths relative to either root, in the order in which the log line must name them.
        return QStringList{"seen/2026-04-01.jsonl", "api-log/2026-04-01.jsonl", "days/2026-04-01.json"};
    };
    const QList<Case> cases = {
        {"linked folders",
         [&](const QString& data, const QString& elsewhere) {
             const QStringList kept = plant(elsewhere);
             // The folders themselves are links here, so the plain files behind them must not be
             // touched either.
             for (const char* folder : {"seen", "api-log", "days"})
                 EXPECT_TRUE(QFile::link(elsewhere + "/" + folder, data + "/" + folder));
             return kept;
         },
         "pruning left links alone: seen/, api-log/, days/"},
        {"linked files in the program's own folders",
         [&](const QString& data, const QString& elsewhere) {
             const QStringList kept = plant(elsewhere);
             for (const QString& file : kept) {
                 // Here the folder is real and only the file in it is a link. The folder must
                 // exist first, or the link could not be made.
                 QDir().mkpath(QFileInfo(data + "/" + file).path());
                 EXPECT_TRUE(QFile::link(elsewhere + "/" + file, data + "/" + file));
             }
             return kept;
         },
         "pruning left links alone: seen/2026-04-01.jsonl, api-log/2026-04-01.jsonl, days/2026-04-01.json"},
    };
    for (const Case& c : cases) {
        TestRuntime t(local(2026, 5, 20, 10, 0));
        const QString data = t.rt().dataDirectory();
        const QString elsewhere = t.path("elsewhere");
        QDir().mkpath(data);
        const QStringList kept = c.setUp(data, elsewhere);
        QHash<QString, QByteArray> before;
        // Read at the target and not through the link, so the later comparison shows a change
        // there whatever became of the link.
        for (const QString& file : kept)
            before.insert(file, readFile(elsewhere + "/" + file));

        pruneOldLogs(t.rt(), 14);
        t.flush();

        for (const QString& file : kept)
            EXPECT_EQ(readFile(elsewhere + "/" + file), before.value(file)) << c.name << ": " << file.toStdString();
        const QStringList lines = QString::fromUtf8(readFile(t.rt().dataPath("debug.log"))).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << c.name;
        // section(' ', 1) drops the time stamp, which holds no space. The line about links comes
        // before the summary.
        EXPECT_EQ(lines[0].section(' ', 1), QString::fromUtf8(c.logged)) << c.name;
        EXPECT_EQ(lines[1].section(' ', 1), "pruned 0 old log files; kept the days from 2026-05-06 on") << c.name;
    }
}
