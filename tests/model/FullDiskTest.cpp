// Saves on a full file system: a store is either replaced by its complete new
// content or left exactly as it was, and the next save after space is freed writes it.
// The data folder is a small tmpfs mounted by the test (CI runs as root); where
// mounting is not allowed the tests are skipped.
#include "DayDataSupport.h"
#include "model/AppState.h"
#include "model/DayLog.h"
#include "model/FileHelpers.h"
#include "model/SeenLog.h"
#include "model/ThreadStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>
#include <future>

using namespace vesk;
using namespace vesk::test;

namespace {

class FullDisk : public ::testing::Test {
protected:
    TestRuntime t{local(2026, 5, 20, 10, 0)};
    QString data;
    bool mounted = false;

    void SetUp() override
    {
        data = t.rt().dataDirectory();
        QDir().mkpath(data);
        if (::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700")
            != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    }

    void TearDown() override
    {
        t.flush();
        if (mounted)
            ::umount2(QFile::encodeName(data).constData(), MNT_DETACH);
    }

    // Takes every free byte of the file system.
    void fill()
    {
        const int fd = ::open(QFile::encodeName(data + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray chunk(4096, 'f');
        while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
        }
        ::close(fd);
        // Not even one more byte fits.
        const int probe = ::open(QFile::encodeName(data + "/probe").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(probe, 0);
        ASSERT_EQ(::write(probe, "x", 1), -1);
        ::close(probe);
        QFile::remove(data + "/probe");
    }

    void free() { ASSERT_TRUE(QFile::remove(data + "/filler")); }

    // Only the store and the filler: no temporary file left behind.
    void expectOnlyFiles(const QString& folder, QStringList expected)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        names.removeAll(QStringLiteral("debug.log"));
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
    }
};

} // namespace

TEST_F(FullDisk, StateFileKeepsItsContentUntilThereIsRoom)
{
    AppState state(t.rt());
    state.editPrefs([](Preferences& p) {
        p.setupDone = true;
        p.stopTime = QStringLiteral("17:30");
    });
    const QByteArray saved = readFile(state.filePath());
    ASSERT_FALSE(saved.isEmpty());

    fill();
    state.editPrefs([](Preferences& p) { p.stopTime = QStringLiteral("19:00"); });
    state.editPrefs([](Preferences& p) { p.stopTime = QStringLiteral("19:15"); });
    EXPECT_EQ(readFile(state.filePath()), saved);
    expectOnlyFiles(data, {"state.json"});
    // A restart on the full disk still finds the user's preferences.
    EXPECT_TRUE(AppState(t.rt()).prefs().setupDone);

    free();
    state.editPrefs([](Preferences& p) { p.stopTime = QStringLiteral("19:30"); });
    EXPECT_EQ(AppState(t.rt()).prefs().stopTime, QStringLiteral("19:30"));
}

TEST_F(FullDisk, ThreadsFileKeepsItsContentUntilThereIsRoom)
{
    ThreadStore store(t.rt());
    WorkThread first;
    first.id = QStringLiteral("plan");
    first.title = QStringLiteral("Plan");
    store.setThreads({first});
    store.save();
    const QByteArray saved = readFile(store.filePath());
    ASSERT_TRUE(saved.contains("\"plan\""));

    fill();
    WorkThread second = first;
    second.id = QStringLiteral("report");
    second.title = QString(3000, QLatin1Char('r')); // more than fits anywhere
    store.setThreads({first, second});
    store.save();
    EXPECT_EQ(readFile(store.filePath()), saved);
    expectOnlyFiles(data, {"threads.json"});
    EXPECT_EQ(ThreadStore(t.rt()).threads().size(), 1);

    free();
    store.save();
    EXPECT_EQ(ThreadStore(t.rt()).threads().size(), 2);
}

TEST_F(FullDisk, DayFileKeepsItsEntriesUntilThereIsRoom)
{
    DayLog log(t.rt());
    const QDateTime at = local(2026, 5, 20, 9, 0);
    log.rollIfNeeded();
    log.day().entries.append(entry(at, threadMatch("plan"), QStringLiteral("a.example")));
    log.save();
    const QString path = log.filePath(log.dayName());
    const QByteArray saved = readFile(path);
    ASSERT_FALSE(saved.isEmpty());

    fill();
    for (int i = 1; i <= 20; ++i) {
        log.day().entries.append(entry(at.addSecs(60 * i), threadMatch("plan"), QStringLiteral("b.example")));
        log.save();
    }
    EXPECT_EQ(readFile(path), saved);
    expectOnlyFiles(data + "/days", {log.dayName() + ".json"});
    EXPECT_EQ(DayLog(t.rt()).day().entries.size(), 1);

    free();
    log.save();
    EXPECT_EQ(DayLog(t.rt()).day().entries.size(), 21);
}

TEST_F(FullDisk, LogLinesCutShortDoNotSpoilTheNextOnes)
{
    const QString path = data + "/seen.jsonl";
    writeFile(path, "{\"a\":1}\n");
    fill();
    // A line that does not fit is cut wherever the space ends.
    appendToFile(t.rt(), QByteArray(8192, 'x') + '\n', path);
    t.flush();
    free();
    appendToFile(t.rt(), "{\"b\":2}\n", path);
    t.flush();
    const QList<QByteArray> lines = readFile(path).split('\n');
    EXPECT_EQ(lines.first(), "{\"a\":1}");
    EXPECT_EQ(lines.at(lines.size() - 2), "{\"b\":2}");
    EXPECT_TRUE(lines.last().isEmpty());
}

TEST_F(FullDisk, TheSeenLogSaysOnceWhatItLostAndLeavesNoEmptyFile)
{
    SeenLog::Writer writer(t.rt());
    const auto visit = [&](int minute) {
        const QDateTime start = local(2026, 5, 20, 9, minute);
        return SeenEntry{start, start.addSecs(30), 30, "Editor", "org.example.Editor", QStringLiteral("Plan"), {}};
    };
    const QString path = SeenLog::seenFile(t.rt(), visit(0).start);
    // The debug lines wait until there is room again, so that they can be read.
    std::promise<void> room;
    t.rt().logsQueue().post([wait = room.get_future().share()] { wait.wait(); });

    fill();
    for (int minute = 0; minute < 3; ++minute)
        writer.append(visit(minute));
    EXPECT_FALSE(QFileInfo::exists(path)) << "a failed first line leaves no empty file";

    free();
    room.set_value();
    writer.append(visit(10));
    writer.append(visit(11));
    t.flush();
    const QList<QByteArray> lines = readFile(path).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(SeenEntry::fromLine(lines[0])->start, visit(10).start);
    QStringList logged;
    for (const QString& line : QString::fromUtf8(readFile(data + "/debug.log")).split('\n', Qt::SkipEmptyParts))
        logged << line.section(' ', 1);
    EXPECT_EQ(logged, (QStringList{"cannot write the seen log: No space left on device",
                                   "seen log written again; 3 visits were lost"}));
}

// Forgetting trusts the rewrite's answer: on a full disk the log cannot be rewritten,
// and saying it was would tell the user that places still on the disk are gone.
TEST_F(FullDisk, ARewriteThatDoesNotFitSaysSoAndLeavesTheLog)
{
    const QString path = data + "/seen.jsonl";
    const QByteArray lines = QByteArray("keep\n") + QByteArray(4000, 'd') + '\n';
    writeFile(path, lines);
    fill();
    const auto keep = [](QStringView line) { return line.startsWith(u"keep"); };
    EXPECT_FALSE(detail::rewriteNow(path, keep));
    EXPECT_EQ(readFile(path), lines);
    expectOnlyFiles(data, {"seen.jsonl"});

    free();
    EXPECT_TRUE(detail::rewriteNow(path, keep));
    EXPECT_EQ(readFile(path), "keep\n");
}
