#include "backend/RequestLog.h"
#include "support/TestRuntime.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

ClaudeLogLine lineAt(const QDateTime& at, const QString& answer = QStringLiteral("t1"))
{
    return {at, QStringLiteral("claude-haiku-5-5"), QStringLiteral("match"), QStringLiteral("sent"), answer, 10, 2, 345};
}

} // namespace

TEST(RequestLog, WritesOneLineIntoTheDayOfWriting)
{
    TestRuntime t(local(2026, 3, 5, 3, 59, 58));
    const QDateTime sentAt = t.clock.now();
    t.clock.set(local(2026, 3, 5, 4, 0, 3));
    RequestLog::writeLog(t.rt(), lineAt(sentAt, QStringLiteral("line one\nsee https://a/b")));
    t.flush();
    EXPECT_FALSE(QFileInfo::exists(t.path("data/api-log/2026-03-04.jsonl")));
    const QByteArray bytes = readFile(t.path("data/api-log/2026-03-05.jsonl"));
    ASSERT_TRUE(bytes.endsWith('\n'));
    EXPECT_EQ(bytes.count('\n'), 1) << "a record never spans two lines";
    EXPECT_TRUE(bytes.contains(R"("answer":"line one\nsee https://a/b")")) << bytes.toStdString();
    const auto back = ClaudeLogLine::fromLine(bytes.trimmed());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at, sentAt);
    EXPECT_EQ(back->ms, 345);
}

TEST(RequestLog, ForgetRemovesFromTheCutOffOn)
{
    TestRuntime t(local(2026, 3, 5, 10, 0));
    const QDateTime cut = t.clock.now();
    const QString file = RequestLog::fileFor(t.rt(), cut);
    const QByteArray damaged = "{not json";
    QByteArray withoutMs = lineAt(cut).line();
    withoutMs.replace(",\"ms\":345", "");
    writeFile(file, lineAt(cut.addSecs(-1)).line() + "\n\n" + lineAt(cut).line() + "\n" + damaged + "\n"
                        + lineAt(cut.addSecs(30)).line() + "\n" + withoutMs + "\n");
    RequestLog::forgetLog(t.rt(), cut);
    t.flush();
    EXPECT_EQ(readFile(file), lineAt(cut.addSecs(-1)).line() + "\n" + damaged + "\n" + withoutMs + "\n");

    // Everything gone: the file stays, empty.
    RequestLog::forgetLog(t.rt(), cut.addSecs(-3600));
    t.flush();
    EXPECT_EQ(readFile(file), damaged + "\n" + withoutMs + "\n");
    writeFile(file, lineAt(cut).line() + "\n");
    RequestLog::forgetLog(t.rt(), cut);
    t.flush();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

TEST(RequestLog, ForgetBeforeFourReachesYesterdaysFile)
{
    TestRuntime t(local(2026, 3, 5, 4, 5));
    const QDateTime cut = local(2026, 3, 5, 3, 50);
    const QString yesterday = RequestLog::fileFor(t.rt(), local(2026, 3, 5, 3, 0));
    const QString dayBefore = RequestLog::fileFor(t.rt(), local(2026, 3, 4, 3, 0));
    writeFile(yesterday, lineAt(cut.addSecs(-1)).line() + "\n" + lineAt(cut.addSecs(60)).line() + "\n");
    writeFile(dayBefore, lineAt(cut.addSecs(120)).line() + "\n"); // out of reach, whatever it says
    RequestLog::forgetLog(t.rt(), cut);
    t.flush();
    EXPECT_EQ(readFile(yesterday), lineAt(cut.addSecs(-1)).line() + "\n");
    EXPECT_EQ(readFile(dayBefore), lineAt(cut.addSecs(120)).line() + "\n");
    EXPECT_FALSE(QFileInfo::exists(RequestLog::fileFor(t.rt(), t.clock.now()))) << "no file is made for today";
}

TEST(RequestLog, KeepsLine)
{
    const QDateTime cut = QDateTime::fromSecsSinceEpoch(1772697600, Qt::UTC);
    EXPECT_TRUE(RequestLog::keepsLine(QString::fromUtf8(lineAt(cut.addSecs(-1)).line()), cut));
    EXPECT_FALSE(RequestLog::keepsLine(QString::fromUtf8(lineAt(cut).line()), cut));
    EXPECT_TRUE(RequestLog::keepsLine(u"garbage", cut));
}
