#include "platform/linux/LocalCommandChannel.h"
#include "platform/linux/XdgLoginItem.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QSysInfo>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vesk;

TEST(XdgLoginItemTest, WritesAnAutostartEntryAndRemovesIt)
{
    QTemporaryDir dir;
    XdgLoginItem item(dir.path(), QStringLiteral("/opt/vesk/bin/vesk"));
    EXPECT_FALSE(item.isEnabled());
    ASSERT_TRUE(item.setEnabled(true));
    EXPECT_TRUE(item.isEnabled());
    const QByteArray text = test::readFile(dir.path() + QStringLiteral("/autostart/vesk.desktop"));
    EXPECT_TRUE(text.contains("\nExec=/opt/vesk/bin/vesk --autostart\n")) << text.constData();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    ASSERT_TRUE(item.setEnabled(false));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_TRUE(item.setEnabled(false)); // nothing to remove is no failure
}

TEST(XdgLoginItemTest, EntrySwitchedOffByTheDesktopIsSetUpButNotEnabled)
{
    QTemporaryDir dir;
    XdgLoginItem item(dir.path(), QStringLiteral("/usr/bin/vesk"));
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false", "Hidden = true"}) {
        test::writeFile(item.entryPath(), QByteArray("[Desktop Entry]\nExec=vesk\n") + off + "\n");
        EXPECT_EQ(item.status(), LoginItem::Status::switchedOff) << off;
        EXPECT_FALSE(item.isEnabled()) << off;
    }
    test::writeFile(item.entryPath(), "[Desktop Entry]\nExec=vesk\nHidden=false\nX-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
}

TEST(XdgLoginItemTest, ProgramPathsAreQuotedForTheExecLine)
{
    struct Case {
        const char* path;
        const char* quoted;
    };
    const Case cases[] = {
        {"/usr/bin/vesk", "/usr/bin/vesk"},
        {"/home/a b/vesk", "\"/home/a b/vesk\""},
        {"/home/$x/`v`", "\"/home/\\\\$x/\\\\`v\\\\`\""},
        {"/tmp/100%/vesk", "/tmp/100%%/vesk"},
        {"/tmp/q\"uote\\", "\"/tmp/q\\\\\"uote\\\\\\\\\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XdgLoginItem::quoteExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.quoted)) << c.path;
}

namespace {

struct Channel : ::testing::Test {
    QTemporaryDir dir;
    QString runtimeFolder;
    QString path;

    void SetUp() override
    {
        runtimeFolder = dir.path() + QStringLiteral("/run");
        QDir().mkpath(runtimeFolder);
        QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path = *LocalCommandChannel::socketPathFor(QStringLiteral("/data/one"), runtimeFolder, dir.path());
    }

    // Lets the running side take the connection and its lines.
    static void settle(QSignalSpy& spy)
    {
        for (int i = 0; i < 50 && spy.isEmpty(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

} // namespace

TEST_F(Channel, SecondLaunchHandsItsLinesToTheFirst)
{
    LocalCommandChannel first(path);
    ASSERT_TRUE(first.listen());
    QSignalSpy spy(&first, &CommandChannel::received);

    LocalCommandChannel second(path);
    EXPECT_FALSE(second.listen());
    EXPECT_FALSE(second.failed());
    // The sender blocks until written; the first side reads when its loop runs.
    ASSERT_TRUE(second.send({QStringLiteral("open tolm://home"), QStringLiteral("open tolm://note\nbad")}));
    settle(spy);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toStringList(),
              (QStringList{QStringLiteral("open tolm://home"), QStringLiteral("open tolm://note bad")}));
}

TEST_F(Channel, SocketIsTheUsersAloneAndGoesWithTheProgram)
{
    {
        LocalCommandChannel first(path);
        ASSERT_TRUE(first.listen());
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u);
    }
    EXPECT_FALSE(QFile::exists(path));
    // Once it is gone, the next launch runs.
    LocalCommandChannel next(path);
    EXPECT_TRUE(next.listen());
}

TEST_F(Channel, LeftoverSocketFileDoesNotBlockTheNextRun)
{
    test::writeFile(path, "stale");
    LocalCommandChannel first(path);
    EXPECT_TRUE(first.listen());
}

TEST_F(Channel, OversizedMessageIsDroppedWhole)
{
    LocalCommandChannel first(path);
    ASSERT_TRUE(first.listen());
    QSignalSpy spy(&first, &CommandChannel::received);
    LocalCommandChannel second(path);
    const QString big(static_cast<int>(LocalCommandChannel::kMaxMessageBytes), QLatin1Char('x'));
    second.send({QStringLiteral("open tolm://home"), big});
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(spy.isEmpty());
    // The channel still answers the next launch.
    ASSERT_TRUE(second.send({QStringLiteral("reopen")}));
    settle(spy);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("reopen")});
}

TEST_F(Channel, OnePerDataFolder)
{
    const auto other = LocalCommandChannel::socketPathFor(QStringLiteral("/data/two"), runtimeFolder, dir.path());
    ASSERT_TRUE(other);
    EXPECT_NE(*other, path);
    EXPECT_EQ(LocalCommandChannel::socketPathFor(QStringLiteral("/data/one/"), runtimeFolder, dir.path()), path);
    LocalCommandChannel a(path);
    LocalCommandChannel b(*other);
    EXPECT_TRUE(a.listen());
    EXPECT_TRUE(b.listen());
}

TEST_F(Channel, FolderOthersCanEnterIsNotUsed)
{
    const QString open = dir.path() + QStringLiteral("/open");
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    // Without a private runtime folder, a folder of this user's own under the
    // temporary folder serves.
    const auto fallback = LocalCommandChannel::socketPathFor(QStringLiteral("/data/one"), open, dir.path());
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->startsWith(dir.path() + QStringLiteral("/vesk-")));
    // A fallback folder that others may enter is refused altogether.
    const QString shared = dir.path() + QStringLiteral("/vesk-") + QString::number(::getuid());
    ::chmod(QFile::encodeName(shared).constData(), 0777);
    EXPECT_FALSE(LocalCommandChannel::socketPathFor(QStringLiteral("/data/one"), open, dir.path()));
}

TEST_F(Channel, LockOfAProgramThatDiedIsTakenOver)
{
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    test::writeFile(path + QStringLiteral(".lock"),
                    QByteArray::number(dead) + "\nvesk\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    test::writeFile(path, "stale");
    LocalCommandChannel next(path);
    EXPECT_TRUE(next.listen());
    EXPECT_FALSE(next.failed());
}
