#include "platform/fake/FakeCommandChannel.h"
#include "platform/linux/InstanceLock.h"
#include "platform/linux/LocalCommandChannel.h"
#include "platform/linux/XdgLoginItem.h"
#include "shell/SignalWatcher.h"
#include "shell/SingleInstance.h"
#include "support/TestRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <QSysInfo>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <cerrno>
#include <csignal>
#include <future>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

    // What a later launch's `send` gives, sent from a thread of its own (as from another
    // process) while this side's loop runs, as the running program's does.
    static CommandChannel::Delivery launch(LocalCommandChannel& sender, const QStringList& lines)
    {
        auto delivery = std::async(std::launch::async, [&sender, lines] { return sender.send(lines); });
        while (delivery.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return delivery.get();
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
    // The sender waits until the first side has run its lines.
    ASSERT_EQ(launch(second, {QStringLiteral("open tolm://home"), QStringLiteral("open tolm://note\nbad")}),
              CommandChannel::Delivery::delivered);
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

TEST_F(Channel, OversizedMessageIsRefusedByTheSenderAndDroppedWholeByTheProgram)
{
    LocalCommandChannel first(path);
    ASSERT_TRUE(first.listen());
    QSignalSpy spy(&first, &CommandChannel::received);
    LocalCommandChannel second(path);
    const QString big(static_cast<int>(LocalCommandChannel::kMaxMessageBytes), QLatin1Char('x'));
    // The sender knows the limit: it sends nothing and says so.
    EXPECT_EQ(second.send({QStringLiteral("open tolm://home"), big}), CommandChannel::Delivery::tooLong);
    // Another sender that goes past it is cut off, and nothing of it arrives.
    QLocalSocket raw;
    raw.connectToServer(path);
    ASSERT_TRUE(raw.waitForConnected(1000));
    raw.write(big.toUtf8() + "\nmore\n");
    raw.waitForBytesWritten(1000);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    raw.abort();
    EXPECT_TRUE(spy.isEmpty());
    // The channel still answers the next launch.
    ASSERT_EQ(launch(second, {QStringLiteral("reopen")}), CommandChannel::Delivery::delivered);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("reopen")});
}

namespace {

// A sender of its own making on the program's socket, driven byte by byte while this
// side's loop runs.
struct RawSender {
    int fd = -1;

    explicit RawSender(const QString& path)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawSender()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void write(const QByteArray& data) const { ::send(fd, data.constData(), size_t(data.size()), MSG_NOSIGNAL); }
    // Reads what the program says, the loop running meanwhile, until `enough` says so
    // of what was heard and whether the program ended the connection (at most 20 s).
    QByteArray listen(const std::function<bool(const QByteArray& heard, bool closed)>& enough, bool* closedOut = nullptr) const
    {
        QByteArray heard;
        bool closed = false;
        (void)QTest::qWaitFor(
            [&] {
                char chunk[64];
                const ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
                if (got > 0)
                    heard.append(chunk, got);
                closed = got == 0 || (got < 0 && errno != EAGAIN);
                return enough(heard, closed);
            },
            20000);
        if (closedOut)
            *closedOut = closed;
        return heard;
    }
    // What the program said until it ended the connection.
    QByteArray heardUntilClosed() const
    {
        bool closed = false;
        const QByteArray heard = listen([](const QByteArray&, bool c) { return c; }, &closed);
        EXPECT_TRUE(closed) << "the program never ended the connection";
        return heard;
    }
    // Waits for the program's word, as a launch does.
    bool hears(const QByteArray& word) const
    {
        return listen([&word](const QByteArray& heard, bool closed) { return heard.size() >= word.size() || closed; }) == word;
    }
};

} // namespace

TEST_F(Channel, ARequestRunsOnlyWhenItsLaunchStillWaitsForIt)
{
    LocalCommandChannel first(path);
    first.setIdleLimit(300);
    ASSERT_TRUE(first.listen());
    QSignalSpy spy(&first, &CommandChannel::received);
    // Senders that stop writing (closed for writing, or silent) at some point of the
    // exchange; whatever they sent, only a request whose launch said to go ahead runs.
    const struct {
        const char* what;
        QByteArray sent;
        bool closes;
        bool answersTaken;
        QByteArray heard;
        QStringList runs;
    } cases[] = {
        {"cut off in the middle of a line", "testcopy resume\nopen tolm://r", true, false, "", {}},
        {"whole lines, then closed without the empty line", "open tolm://home\nopen tolm://note\n", true, false, "",
         {}},
        {"whole lines held open without the empty line", "open tolm://home\n", false, false, "", {}},
        {"a whole request, gone before the answer", "open tolm://home\n\n", true, false, "taken\n", {}},
        {"a whole request, silent after the answer", "open tolm://home\n\n", false, false, "taken\n", {}},
        {"a whole request answered with something else", "open tolm://home\n\n", false, true, "taken\n", {}},
        {"a whole request with its go-ahead", "open tolm://home\nopen tolm://note\n\n", false, true, "taken\ndone\n",
         {QStringLiteral("open tolm://home"), QStringLiteral("open tolm://note")}},
        // An empty line ends a request: what follows it is no part of it.
        {"lines after the empty line", "open tolm://home\n\nopen tolm://note\n", false, false, "taken\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spy.clear();
        RawSender raw(path);
        ASSERT_GE(raw.fd, 0);
        raw.write(c.sent);
        if (c.closes)
            ::shutdown(raw.fd, SHUT_WR);
        QByteArray heard;
        if (c.answersTaken) {
            ASSERT_TRUE(raw.hears("taken\n"));
            heard = "taken\n";
            raw.write(c.runs.isEmpty() ? QByteArray("yes\n") : QByteArray("go\n"));
        }
        heard += raw.heardUntilClosed();
        EXPECT_EQ(heard.toStdString(), c.heard.toStdString());
        QStringList received;
        for (const QList<QVariant>& signal : spy)
            received << signal.at(0).toStringList();
        EXPECT_EQ(received, c.runs);
    }
}

TEST_F(Channel, ALaunchToldThatAStoppedProgramDoesNotAnswerRunsNothingLater)
{
    // The program is stopped: its loop does not run while the launch waits, though the
    // system queues the connection and what the launch writes.
    LocalCommandChannel first(path);
    ASSERT_TRUE(first.listen());
    QSignalSpy spy(&first, &CommandChannel::received);
    LocalCommandChannel second(path);
    second.setSendTimeout(200);
    EXPECT_EQ(second.send({QStringLiteral("open tolm://notice")}), CommandChannel::Delivery::noAnswer);
    // The program goes on: it takes the queued connection first, then a later launch's.
    ASSERT_EQ(launch(second, {QStringLiteral("reopen")}), CommandChannel::Delivery::delivered);
    QStringList received;
    for (const QList<QVariant>& signal : spy)
        received << signal.at(0).toStringList();
    EXPECT_EQ(received, QStringList{QStringLiteral("reopen")});
}

TEST_F(Channel, AProgramThatDoesNotTakeTheRequestIsGivenUpOnInTime)
{
    // Programs that are stopped or hung: they listen, but nothing takes the connection
    // (the system's queue has room, or is full), or one takes it and goes away without
    // an answer.
    const struct {
        const char* what;
        int backlog;
        bool fill;
        bool takesAndCloses;
    } cases[] = {
        {"the queue has room", 4, false, false},
        {"the queue is full", 0, true, false},
        {"taken, then gone", 4, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(server, c.backlog), 0);
        QList<int> waiting;
        for (int i = 0; c.fill && i < 8; ++i) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                ::close(client);
                break;
            }
            waiting << client;
        }
        // Takes one connection, says so, and ends it there.
        std::thread taker;
        if (c.takesAndCloses) {
            taker = std::thread([server] {
                const int taken = ::accept(server, nullptr, nullptr);
                if (taken >= 0) {
                    ::send(taken, "taken\n", 6, MSG_NOSIGNAL);
                    ::close(taken);
                }
            });
        }
        LocalCommandChannel second(path);
        second.setSendTimeout(c.takesAndCloses ? 60000 : 200);
        EXPECT_EQ(second.send({QStringLiteral("reopen")}), CommandChannel::Delivery::noAnswer);
        if (taker.joinable())
            taker.join();
        for (const int client : waiting)
            ::close(client);
        ::close(server);
    }
}

TEST_F(Channel, ALaunchWaitsForABusyProgramThatTookItsRequest)
{
    LocalCommandChannel first(path);
    ASSERT_TRUE(first.listen());
    LocalCommandChannel second(path);
    // The program takes the request at once, then works on it far past the bound a
    // launch gives a program to take it.
    constexpr int kBoundMs = 100;
    second.setSendTimeout(kBoundMs);
    std::atomic<bool> ran{false};
    QElapsedTimer since;
    QObject::connect(&first, &CommandChannel::received, [&](const QStringList& lines) {
        EXPECT_EQ(lines, QStringList{QStringLiteral("open tolm://home")});
        while (since.elapsed() < 10 * kBoundMs)
            QThread::msleep(10);
        ran = true;
    });
    since.start();
    std::atomic<bool> ranBeforeTheAnswer{false};
    auto delivery = std::async(std::launch::async, [&] {
        const auto answer = second.send({QStringLiteral("open tolm://home")});
        ranBeforeTheAnswer = ran.load();
        return answer;
    });
    while (delivery.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(delivery.get(), CommandChannel::Delivery::delivered);
    EXPECT_TRUE(ranBeforeTheAnswer) << "the launch ended before the program ran its request";

    // Many launches at once, each from a thread of its own, all arrive and all are told.
    constexpr int kLaunches = 25;
    std::atomic<int> arrived{0};
    QObject::disconnect(&first, &CommandChannel::received, nullptr, nullptr);
    QObject::connect(&first, &CommandChannel::received, [&] { ++arrived; });
    std::vector<std::unique_ptr<LocalCommandChannel>> senders;
    std::vector<std::future<CommandChannel::Delivery>> sent;
    for (int i = 0; i < kLaunches; ++i) {
        senders.push_back(std::make_unique<LocalCommandChannel>(path));
        LocalCommandChannel* sender = senders.back().get();
        sent.push_back(std::async(std::launch::async, [sender] { return sender->send({QStringLiteral("reopen")}); }));
    }
    for (auto& one : sent) {
        while (one.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(one.get(), CommandChannel::Delivery::delivered);
    }
    EXPECT_EQ(arrived, kLaunches);
}

// A program busy for a few seconds (a card being built, a store written) before it takes
// a launch's request: a launch with the bound it has by default still waits for it.
TEST_F(Channel, ALaunchWithTheDefaultBoundWaitsForAProgramBusyFiveSeconds)
{
    LocalCommandChannel first(path);
    ASSERT_TRUE(first.listen());
    QSignalSpy spy(&first, &CommandChannel::received);
    LocalCommandChannel second(path);
    // The sender's clock: five seconds pass between the launch's start and its wait for
    // the program to take the request, the program's loop standing still meanwhile.
    std::atomic<int> reads{0};
    QElapsedTimer real;
    real.start();
    second.setMonotonicClock([&] { return real.elapsed() + (reads++ > 0 ? 5000 : 0); });
    auto delivery = std::async(std::launch::async, [&] { return second.send({QStringLiteral("open tolm://home")}); });
    // The program comes back to its loop only once the launch waits for it.
    while (reads < 2 && delivery.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        std::this_thread::yield();
    while (delivery.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(delivery.get(), CommandChannel::Delivery::delivered);
    EXPECT_EQ(spy.size(), 1);
}

TEST_F(Channel, NoProgramAtAllIsNoAnswer)
{
    LocalCommandChannel second(path);
    second.setSendTimeout(0);
    EXPECT_EQ(second.send({QStringLiteral("reopen")}), CommandChannel::Delivery::noAnswer);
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

TEST_F(Channel, AFolderReachedThroughALinkIsTheSameFolder)
{
    const QString real = dir.path() + QStringLiteral("/real/data");
    QDir().mkpath(real);
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/real"), dir.path() + QStringLiteral("/link")));
    const QString linked = dir.path() + QStringLiteral("/link/data");
    const auto socket = [&](const QString& folder) {
        return LocalCommandChannel::socketPathFor(folder, runtimeFolder, dir.path());
    };
    ASSERT_TRUE(socket(real));
    EXPECT_EQ(socket(linked), socket(real));
    EXPECT_EQ(socket(dir.path() + QStringLiteral("/link/../real/./data/")), socket(real));
    // A folder not made yet, below a link.
    EXPECT_EQ(socket(linked + QStringLiteral("/new/sub")), socket(real + QStringLiteral("/new/sub")));
    EXPECT_EQ(LocalCommandChannel::canonicalFolder(linked + QStringLiteral("/new/sub")),
              LocalCommandChannel::canonicalFolder(real) + QStringLiteral("/new/sub"));

    // The running program on the folder gets what a launch through the link sends, and
    // the lock in the folder is the one it holds.
    LocalCommandChannel running(*socket(real));
    ASSERT_TRUE(running.listen());
    QSignalSpy spy(&running, &CommandChannel::received);
    LocalCommandChannel launch(*socket(linked));
    EXPECT_FALSE(launch.listen());
    ASSERT_EQ(Channel::launch(launch, {QStringLiteral("open tolm://note")}), CommandChannel::Delivery::delivered);
    ASSERT_EQ(spy.size(), 1);
    const QString lockName = QStringLiteral("/") + QLatin1String(InstanceLock::kFileName);
    InstanceLock held(LocalCommandChannel::canonicalFolder(real) + lockName);
    ASSERT_EQ(held.acquire(), InstanceLock::State::held);
    InstanceLock other(LocalCommandChannel::canonicalFolder(linked) + lockName);
    EXPECT_EQ(other.acquire(), InstanceLock::State::heldElsewhere);
}

TEST_F(Channel, WithoutARuntimeFolderTheUsersOwnCacheServes)
{
    const QString open = dir.path() + QStringLiteral("/open");
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    const QString cache = dir.path() + QStringLiteral("/home/.cache");
    for (const QString& runtime : {open, QString()}) {
        const auto fallback = LocalCommandChannel::socketPathFor(QStringLiteral("/data/one"), runtime, cache);
        ASSERT_TRUE(fallback);
        EXPECT_EQ(QFileInfo(*fallback).absolutePath(), cache + QStringLiteral("/vesk"));
        struct stat info = {};
        ASSERT_EQ(::stat(QFile::encodeName(cache + QStringLiteral("/vesk")).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // A relative cache folder is no place at all.
    EXPECT_FALSE(LocalCommandChannel::socketPathFor(QStringLiteral("/data/one"), QString(), QStringLiteral("cache")));
}

TEST_F(Channel, AFolderSomeoneElseMadeOrCanWriteIsNeverUsed)
{
    const QString cache = dir.path() + QStringLiteral("/cache");
    const QString folder = cache + QStringLiteral("/vesk");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    ASSERT_TRUE(LocalCommandChannel::socketPathFor(QStringLiteral("/data/one"), QString(), cache));

    // Planted by another user, even with the right mode.
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), ::getuid() + 4242, ::getgid()), 0);
    EXPECT_FALSE(LocalCommandChannel::socketPathFor(QStringLiteral("/data/one"), QString(), cache));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), ::getuid(), ::getgid()), 0);
    // Open to others.
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    EXPECT_FALSE(LocalCommandChannel::socketPathFor(QStringLiteral("/data/one"), QString(), cache));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // In a folder where others can make entries (a shared temporary folder).
    ::chmod(QFile::encodeName(cache).constData(), 01777);
    EXPECT_FALSE(LocalCommandChannel::socketPathFor(QStringLiteral("/data/one"), QString(), cache));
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

TEST(InstanceLockTest, OneHolderPerDataFolderUntilItEnds)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/data/") + QLatin1String(InstanceLock::kFileName);
    auto first = std::make_unique<InstanceLock>(path);
    EXPECT_EQ(first->acquire(), InstanceLock::State::held);
    EXPECT_EQ(first->acquire(), InstanceLock::State::held);
    InstanceLock second(path);
    EXPECT_EQ(second.acquire(), InstanceLock::State::heldElsewhere);
    InstanceLock otherFolder(dir.path() + QStringLiteral("/other/vesk.lock"));
    EXPECT_EQ(otherFolder.acquire(), InstanceLock::State::held);
    // Left behind by a program that ended (however it ended): taken over.
    first.reset();
    EXPECT_EQ(second.acquire(), InstanceLock::State::held);
    // A folder that cannot hold the lock file.
    test::writeFile(dir.path() + QStringLiteral("/file"), "x");
    InstanceLock nowhere(dir.path() + QStringLiteral("/file/vesk.lock"));
    EXPECT_EQ(nowhere.acquire(), InstanceLock::State::unavailable);
}

TEST(InstanceLockTest, ProgramsItStartsDoNotKeepIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/vesk.lock");
    auto lock = std::make_unique<InstanceLock>(path);
    ASSERT_EQ(lock->acquire(), InstanceLock::State::held);
    // A program started from this one (exec) outlives it. The pipe closes in the
    // child when its exec has happened.
    int exec[2] = {-1, -1};
    ASSERT_EQ(::pipe2(exec, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execlp("sleep", "sleep", "5", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(exec[1]);
    char byte = 0;
    EXPECT_EQ(::read(exec[0], &byte, 1), 0);
    ::close(exec[0]);
    lock.reset();
    InstanceLock next(path);
    EXPECT_EQ(next.acquire(), InstanceLock::State::held);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

namespace {

struct Launches : ::testing::Test {
    QTemporaryDir dir;
    QString lockPath() const { return dir.path() + QStringLiteral("/data/vesk.lock"); }
    const QStringList request{QStringLiteral("open tolm://home")};
};

} // namespace

TEST_F(Launches, TheFirstRunsAndLaterOnesHandOverTheirRequest)
{
    InstanceLock firstLock(lockPath());
    FakeCommandChannel firstChannel;
    const auto first = SingleInstance::start(firstLock, &firstChannel, request);
    EXPECT_TRUE(first.run);
    EXPECT_TRUE(first.listening);
    EXPECT_TRUE(first.logLine.isEmpty());

    InstanceLock secondLock(lockPath());
    FakeCommandChannel secondChannel;
    secondChannel.otherRunning = true;
    const auto second = SingleInstance::start(secondLock, &secondChannel, request);
    EXPECT_FALSE(second.run);
    EXPECT_EQ(second.exitStatus, 0);
    EXPECT_TRUE(second.message.isEmpty());
    EXPECT_EQ(secondChannel.sent, QList<QStringList>{request});
}

TEST_F(Launches, WithoutAChannelASecondLaunchStillNeverRuns)
{
    // No safe folder for the channel (someone planted it), or a socket that cannot be made.
    InstanceLock firstLock(lockPath());
    FakeCommandChannel broken;
    broken.broken = true;
    const auto first = SingleInstance::start(firstLock, &broken, request);
    EXPECT_TRUE(first.run);
    EXPECT_FALSE(first.listening);
    EXPECT_EQ(first.logLine, QStringLiteral("command channel: cannot listen, running without it"));

    InstanceLock secondLock(lockPath());
    const auto second = SingleInstance::start(secondLock, nullptr, request);
    EXPECT_FALSE(second.run);
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_EQ(second.message, QStringLiteral("vesk: Vesk already runs on this data folder and cannot be reached"));

    InstanceLock thirdLock(lockPath());
    FakeCommandChannel open; // a channel that would let it listen
    const auto third = SingleInstance::start(thirdLock, &open, request);
    EXPECT_FALSE(third.run);
    EXPECT_FALSE(open.listening);
}

TEST_F(Launches, ARequestThatIsNotTakenIsReportedAndFails)
{
    InstanceLock firstLock(lockPath());
    ASSERT_EQ(firstLock.acquire(), InstanceLock::State::held);
    struct Case {
        CommandChannel::Delivery answer;
        const char* message;
    };
    const Case cases[] = {
        {CommandChannel::Delivery::tooLong, "vesk: the request is too long for the running program; nothing was sent"},
        {CommandChannel::Delivery::noAnswer, "vesk: Vesk already runs on this data folder but does not answer"},
    };
    for (const Case& c : cases) {
        InstanceLock lock(lockPath());
        FakeCommandChannel channel;
        channel.otherRunning = true;
        channel.answer = c.answer;
        const auto outcome = SingleInstance::start(lock, &channel, request);
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    }
}

TEST_F(Launches, AFolderThatCannotHoldTheLockLeavesTheChannelToDecide)
{
    test::writeFile(dir.path() + QStringLiteral("/data"), "not a folder");
    InstanceLock lock(lockPath());
    FakeCommandChannel alone;
    EXPECT_TRUE(SingleInstance::start(lock, &alone, request).listening);
    FakeCommandChannel taken;
    taken.otherRunning = true;
    const auto later = SingleInstance::start(lock, &taken, request);
    EXPECT_FALSE(later.run);
    EXPECT_EQ(taken.sent, QList<QStringList>{request});
}

TEST(SignalWatcherTest, HangUpStopsLikeTermination)
{
    for (const int number : {SIGHUP, SIGTERM, SIGINT}) {
        SignalWatcher watcher;
        QSignalSpy spy(&watcher, &SignalWatcher::stopRequested);
        ASSERT_EQ(::raise(number), 0);
        for (int i = 0; i < 50 && spy.isEmpty(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(spy.size(), 1) << number;
        EXPECT_EQ(spy.at(0).at(0).toInt(), number);
    }
}
