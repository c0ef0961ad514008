// The Linux pieces behind the account store that can be checked without a system bus.
#include "platform/linux/HostnamedComputerName.h"
#include "platform/linux/LogindWakeObserver.h"
#include "platform/linux/SystemRandom.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;

TEST(LogindWakeObserver, OnlyTheEndOfSleepCountsAsWaking)
{
    LogindWakeObserver observer;
    int woke = 0;
    QObject::connect(&observer, &WakeObserver::woke, [&woke] { ++woke; });
    QMetaObject::invokeMethod(&observer, "onPrepareForSleep", Q_ARG(bool, true));
    EXPECT_EQ(woke, 0);
    QMetaObject::invokeMethod(&observer, "onPrepareForSleep", Q_ARG(bool, false));
    EXPECT_EQ(woke, 1);
}

TEST(HostnamedComputerName, PrettyNameFromMachineInfo)
{
    struct Case {
        QByteArray text;
        QString expected;
    };
    const Case cases[] = {
        {"PRETTY_HOSTNAME=\"Sam's Laptop\"\nCHASSIS=laptop\n", QStringLiteral("Sam's Laptop")},
        {"CHASSIS=desktop\nPRETTY_HOSTNAME=Workbench\n", QStringLiteral("Workbench")},
        {"PRETTY_HOSTNAME='B\xc3\xbcro'\n", QStringLiteral("B\u00fcro")},
        {"PRETTY_HOSTNAME=\"Say \\\"hi\\\"\"\n", QStringLiteral("Say \"hi\"")},
        {"CHASSIS=desktop\n", QString()},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostnamedComputerName::fromMachineInfo(c.text), c.expected) << c.text.toStdString();
}

TEST(HostnamedComputerName, StaticHostNameWhenNoPrettyNameIsSet)
{
    struct Case {
        const char* name;
        QByteArray machineInfo; // empty: no such file
        QByteArray hostname;    // empty: no such file
        QString expected;
    };
    const Case cases[] = {
        {"only a host name, as on most machines", "", "workbench\n", QStringLiteral("workbench")},
        {"machine-info without a pretty name", "CHASSIS=laptop\n", "# set up by the installer\n\nsam-laptop\n",
         QStringLiteral("sam-laptop")},
        {"the pretty name comes first", "PRETTY_HOSTNAME=\"Sam's Laptop\"\n", "sam-laptop\n",
         QStringLiteral("Sam's Laptop")},
        {"localhost is no name", "", "localhost\n", QString()},
        {"nothing at all", "", "", QString()},
    };
    for (const auto& c : cases) {
        QTemporaryDir etc;
        ASSERT_TRUE(etc.isValid());
        const auto put = [&](const char* file, const QByteArray& text) {
            if (text.isEmpty())
                return;
            QFile f(etc.filePath(QString::fromLatin1(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        put("machine-info", c.machineInfo);
        put("hostname", c.hostname);
        const HostnamedComputerName computer({false, etc.path()});
        EXPECT_EQ(computer.prettyName(), c.expected) << c.name;
    }
}

TEST(SystemRandom, FillsAndDiffers)
{
    SystemRandom random;
    unsigned char a[48] = {}, b[48] = {};
    ASSERT_TRUE(random.fill(a, sizeof a));
    ASSERT_TRUE(random.fill(b, sizeof b));
    EXPECT_NE(QByteArray(reinterpret_cast<char*>(a), 48), QByteArray(reinterpret_cast<char*>(b), 48));
}
