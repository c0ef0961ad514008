// The accessibility back end against a real application: a small Qt window with a
// known tree, inside the private session that run-atspi-session.sh provides.
#include "model/SerialQueue.h"
#include "platform/linux/AtspiAccessibilityTree.h"
#include "seeing/NameReading.h"
#include "seeing/WindowMenu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <functional>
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

class AtspiSession : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_queue = new SerialQueue(QStringLiteral("tolm.accessibility"));
        s_tree = new AtspiAccessibilityTree(*s_queue);
        s_tree->setMessagingTimeout(0.5);
        // What the setup page does on the user's request.
        s_tree->requestAccess();
    }
    static void TearDownTestSuite()
    {
        delete s_tree;
        delete s_queue;
        s_tree = nullptr;
        s_queue = nullptr;
    }

    void SetUp() override
    {
        demo = std::make_unique<Demo>();
        ASSERT_FALSE(demo->waitFor(QStringLiteral("ready")).isEmpty()) << "the demo window did not start";
        ASSERT_TRUE(demo->eventually([&] { return bool(tree().focusedWindow(tree().application(demo->pid()))); }))
            << "the demo window never showed up on the accessibility bus";
    }
    void TearDown() override { demo.reset(); }

    AtspiAccessibilityTree& tree() { return *s_tree; }
    AccessibilityTree::Element app() { return tree().application(demo->pid()); }

    std::unique_ptr<Demo> demo;
    static SerialQueue* s_queue;
    static AtspiAccessibilityTree* s_tree;
};

SerialQueue* AtspiSession::s_queue = nullptr;
AtspiAccessibilityTree* AtspiSession::s_tree = nullptr;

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
