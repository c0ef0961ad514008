// The accessibility back end against a real application: a small Qt window with a
// known tree, inside the private session that run-atspi-session.sh provides.
#include "model/SerialQueue.h"
#include "platform/linux/AtspiAccessibilityTree.h"
#include "seeing/NameReading.h"
#include "seeing/WindowMenu.h"

#include "platform/linux/AtspiBrowserTabs.h"
#include "seeing/BrowserTab.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>
#include <memory>

using namespace vesk;

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 3, 5), QTime(9, 30), Qt::UTC);

// The demo window, driven over its standard input.
class Demo {
public:
    Demo()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(qEnvironmentVariable("VESK_ATSPI_DEMO"), {});
    }
    ~Demo()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    qint64 pid() const { return m_process.processId(); }

    // The next line that starts with `prefix` (earlier ones are dropped); empty when
    // none came within the bound.
    QString waitFor(const QString& prefix, int boundMs = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < boundMs) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            if (m_process.state() == QProcess::NotRunning)
                return {};
            m_process.waitForReadyRead(100);
        }
        return {};
    }

    // Sends a command and waits until the demo has handled it.
    bool command(const QString& line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        return !waitFor(QStringLiteral("done ") + line.section(QLatin1Char(' '), 0, 0)).isEmpty();
    }

    // The centre of a widget's frame as the demo reports it.
    std::optional<QPointF> centreOf(const QString& what)
    {
        m_process.write("where\n");
        const QString line = waitFor(what + QLatin1Char(' '));
        waitFor(QStringLiteral("done where"));
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() != 5)
            return std::nullopt;
        return QPointF(parts[1].toDouble() + parts[3].toDouble() / 2, parts[2].toDouble() + parts[4].toDouble() / 2);
    }

    // Repeats `probe` until it gives true or the bound passes, waiting on the demo's
    // output in between (the application's tree appears some time after its window).
    bool eventually(const std::function<bool()>& probe, int boundMs = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < boundMs) {
            if (probe())
                return true;
            m_process.waitForReadyRead(100);
        }
        return probe();
    }

private:
    QProcess m_process;
};

// One accessibility worker and tree for the whole run, as in the program.
class Session : public ::testing::Environment {
public:
    void SetUp() override
    {
        queue = std::make_unique<SerialQueue>(QStringLiteral("tolm.accessibility"));
        tree = std::make_unique<AtspiAccessibilityTree>(*queue);
        tree->setMessagingTimeout(0.5);
        // What the setup page does on the user's request.
        tree->requestAccess();
    }
    void TearDown() override
    {
        tree.reset();
        queue.reset();
    }
    static std::unique_ptr<SerialQueue> queue;
    static std::unique_ptr<AtspiAccessibilityTree> tree;
};

std::unique_ptr<SerialQueue> Session::queue;
std::unique_ptr<AtspiAccessibilityTree> Session::tree;
[[maybe_unused]] const auto* const kSession = ::testing::AddGlobalTestEnvironment(new Session);

// Runs the event loop for a moment (the loopback server answers in it).
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class AtspiSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        demo = std::make_unique<Demo>();
        ASSERT_FALSE(demo->waitFor(QStringLiteral("ready")).isEmpty()) << "the demo window did not start";
        ASSERT_TRUE(demo->eventually([&] { return bool(tree().focusedWindow(tree().application(demo->pid()))); }))
            << "the demo window never showed up on the accessibility bus";
    }
    void TearDown() override { demo.reset(); }

    AtspiAccessibilityTree& tree() { return *Session::tree; }
    AccessibilityTree::Element app() { return tree().application(demo->pid()); }

    std::unique_ptr<Demo> demo;
};

// A loopback web server with one page.
class PageServer {
public:
    PageServer()
    {
        m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray page = "<html><head><title>Local Page</title></head><body><h1>Hello</h1></body></html>";
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                                  + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString pageURL() const { return QStringLiteral("http://127.0.0.1:%1/page.html").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

} // namespace

TEST_F(AtspiSession, TrustFocusedWindowAndItsFrame)
{
    EXPECT_TRUE(tree().isTrusted());
    const auto window = tree().focusedWindow(app());
    ASSERT_TRUE(window);
    const auto frame = tree().frame(window);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSizeF(640, 400)) << "the demo's window is 640 by 400";
    EXPECT_EQ(tree().subrole(window), QStringLiteral("frame"));
    EXPECT_EQ(tree().processID(app()), demo->pid());
    EXPECT_FALSE(tree().document(window)); // the demo shows no document
}

TEST_F(AtspiSession, ATaughtReaderFollowsTheHeadingAndNeverReadsTheField)
{
    const auto heading = demo->centreOf(QStringLiteral("heading"));
    ASSERT_TRUE(heading);
    const auto built = NameReading::build(tree(), QStringLiteral("Vesk Chat Demo"), demo->pid(), *heading, kNow);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->name, QStringLiteral("Anna Schmidt"));
    ASSERT_FALSE(built->reader.path.isEmpty());
    EXPECT_EQ(built->reader.path.last().role, QStringLiteral("label"));
    EXPECT_EQ(built->reader.windowSubrole, QStringLiteral("frame"));

    ASSERT_TRUE(demo->command(QStringLiteral("name Team Lunch")));
    EXPECT_EQ(NameReading::read(tree(), built->reader, demo->pid()), QStringLiteral("Team Lunch"));

    // Through the position fallback as well: a path that no longer fits.
    NameReader moved = built->reader;
    moved.path.last().index = 7;
    EXPECT_EQ(NameReading::read(tree(), moved, demo->pid()), QStringLiteral("Team Lunch"));

    // The message field: typed text is never read, by a click, a probe or a reader.
    ASSERT_TRUE(demo->command(QStringLiteral("field my secret draft")));
    const auto field = demo->centreOf(QStringLiteral("field"));
    ASSERT_TRUE(field);
    EXPECT_FALSE(NameReading::build(tree(), QStringLiteral("Vesk Chat Demo"), demo->pid(), *field, kNow));
    const auto probe = NameReading::probe(tree(), demo->pid(), *field);
    ASSERT_TRUE(probe);
    EXPECT_FALSE(probe->readable);
    const auto fieldElement = tree().elementAt(app(), *field);
    ASSERT_TRUE(fieldElement);
    EXPECT_TRUE(NameReading::isInput(tree(), fieldElement));
    EXPECT_FALSE(NameReading::readText(tree(), fieldElement));
    NameReader atField = built->reader;
    atField.path.last().role = tree().role(fieldElement).value_or(QString());
    atField.path.last().index = 0;
    EXPECT_FALSE(NameReading::read(tree(), atField, demo->pid()));
}

// Run by the test below in a program of its own whose main loop runs GLib's default
// context (the demo's process id in VESK_ATSPI_DEMO_PID): a tree made there reads
// nothing, though the same application answers a tree under Qt's own loop.
TEST(GlibMainLoop, TheTreeReadsNothing)
{
    if (qEnvironmentVariable("VESK_TEST_GLIB_LOOP") != QLatin1String("1"))
        GTEST_SKIP() << "run by AtspiSession.UnderGlibsMainLoopTheTreeReadsNothing";
    ASSERT_TRUE(AtspiAccessibilityTree::mainLoopRunsGlib()) << "the main loop here should run GLib's context";
    const qint64 pid = qEnvironmentVariable("VESK_ATSPI_DEMO_PID").toLongLong();
    ASSERT_GT(pid, 0);
    SerialQueue worker(QStringLiteral("tolm.accessibility"));
    AtspiAccessibilityTree glibTree(worker);
    EXPECT_TRUE(glibTree.refusesReads());
    const auto application = glibTree.application(pid);
    EXPECT_FALSE(application) << "a tree under GLib's main loop read the application";
    EXPECT_FALSE(glibTree.focusedWindow(application));
    EXPECT_TRUE(glibTree.windows(application).isEmpty());
}

TEST_F(AtspiSession, UnderGlibsMainLoopTheTreeReadsNothing)
{
    // This process reads the demo (its set-up waited for that); the same test program
    // run again under GLib's loop must not.
    QProcess glib;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VESK_TEST_GLIB_LOOP"), QStringLiteral("1"));
    env.insert(QStringLiteral("VESK_ATSPI_DEMO_PID"), QString::number(demo->pid()));
    glib.setProcessEnvironment(env);
    glib.setProcessChannelMode(QProcess::MergedChannels);
    glib.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=GlibMainLoop.TheTreeReadsNothing")});
    ASSERT_TRUE(glib.waitForFinished(120000)) << "the run under GLib's loop did not end";
    const QString output = QString::fromLocal8Bit(glib.readAll());
    EXPECT_EQ(glib.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(glib.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST_F(AtspiSession, HitTestAndPressReachTheButton)
{
    const auto button = demo->centreOf(QStringLiteral("button"));
    ASSERT_TRUE(button);
    const auto element = tree().elementAt(app(), *button);
    ASSERT_TRUE(element);
    EXPECT_EQ(tree().role(element), QStringLiteral("push button"));
    EXPECT_EQ(tree().text(element, AccessibilityTree::Text::Title), QStringLiteral("Send"));
    EXPECT_TRUE(tree().parent(element)) << "the button lies inside the window";
    EXPECT_TRUE(tree().press(element));
    EXPECT_FALSE(demo->waitFor(QStringLiteral("pressed")).isEmpty());
    EXPECT_FALSE(tree().elementAt(app(), QPointF(1200, 790))) << "no window lies there";
}

TEST_F(AtspiSession, TheWindowMenuBringsBackAWindowByItsTitle)
{
    EXPECT_FALSE(WindowMenu::pressItem(tree(), demo->pid(), QStringLiteral("Chat - Somebody Else")));
    ASSERT_TRUE(demo->command(QStringLiteral("name Team Lunch")));
    EXPECT_TRUE(WindowMenu::pressItem(tree(), demo->pid(), QStringLiteral("Chat - Team Lunch…")));
    EXPECT_EQ(demo->waitFor(QStringLiteral("menu ")), QStringLiteral("menu Chat - Team Lunch"));
}

TEST(AtspiChromium, TheFrontTabAddressAndPrivateModeAreReadFromTheBrowser)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "Debian's chromium is not installed";
    PageServer server;
    for (const bool incognito : {false, true}) {
        // Inside the session's private folder, which the session wrapper removes whole
        // (the browser leaves files that it alone may write).
        QTemporaryDir profile(qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath()) + QStringLiteral("/chromium-XXXXXX"));
        profile.setAutoRemove(false);
        QStringList args{QStringLiteral("--force-renderer-accessibility"), QStringLiteral("--no-first-run"),
                         QStringLiteral("--no-default-browser-check"), QStringLiteral("--password-store=basic"),
                         QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-sync"),
                         QStringLiteral("--disable-component-update"), QStringLiteral("--disable-default-apps"),
                         QStringLiteral("--user-data-dir=") + profile.path()};
        if (geteuid() == 0)
            args << QStringLiteral("--no-sandbox");
        if (incognito)
            args << QStringLiteral("--incognito");
        args << server.pageURL();
        QProcess browser;
        browser.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        browser.setStandardErrorFile(QProcess::nullDevice());
        browser.start(chromium, args);
        ASSERT_TRUE(browser.waitForStarted(10000));

        const qint64 pid = browser.processId();
        AtspiBrowserTabs tabs(*Session::tree, [pid](const QString&) { return std::optional<qint64>(pid); });
        std::optional<FrontTabAnswer> answer;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 40000) {
            answer = tabs.frontTab(QStringLiteral("com.google.Chrome"));
            // An incognito window is told by its name alone; its page is never asked for.
            if (answer && (incognito ? answer->mode == QLatin1String("incognito") : answer->url == server.pageURL()))
                break;
            pump(200);
        }
        ASSERT_TRUE(answer) << "no front tab read, incognito " << incognito;
        if (incognito) {
            EXPECT_EQ(answer->url, QString());
        } else {
            EXPECT_EQ(answer->url, server.pageURL());
            EXPECT_EQ(BrowserTab::normalizeURL(answer->url), server.pageURL().mid(0));
        }
        EXPECT_EQ(answer->mode, incognito ? QStringLiteral("incognito") : QStringLiteral("normal"));

        browser.terminate();
        if (!browser.waitForFinished(15000)) {
            browser.kill();
            browser.waitForFinished(5000);
        }
    }
}

TEST_F(AtspiSession, AHungApplicationGivesNothingAndIsReadAgainOnceItAnswers)
{
    const auto heading = demo->centreOf(QStringLiteral("heading"));
    ASSERT_TRUE(heading);
    const auto built = NameReading::build(tree(), QStringLiteral("Vesk Chat Demo"), demo->pid(), *heading, kNow);
    ASSERT_TRUE(built);
    // Every call is bounded by the half-second time-out; the application stays silent
    // far longer than the few calls of one read together.
    ASSERT_TRUE(demo->command(QStringLiteral("freeze 6000")));
    EXPECT_FALSE(NameReading::read(tree(), built->reader, demo->pid()));
    EXPECT_FALSE(demo->waitFor(QStringLiteral("thawed")).isEmpty());
    EXPECT_TRUE(demo->eventually([&] {
        return NameReading::read(tree(), built->reader, demo->pid()) == QStringLiteral("Anna Schmidt");
    }));
}
