// Runs against the session's Secret Service (gnome-keyring unlocked in a D-Bus
// session); skips itself where none answers.
#include "platform/linux/LibsecretStore.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace vesk;

TEST(Keyring, StoresReplacesInPlaceAndRemoves)
{
    if (!LibsecretStore::isAvailable()) {
        // The private-session run starts its own keyring: there a missing service is a failure.
        if (qEnvironmentVariableIsSet("VESK_REQUIRE_KEYRING"))
            FAIL() << "no Secret Service although one was started";
        GTEST_SKIP() << "no Secret Service on this session bus";
    }
    LibsecretStore store;
    const QString service = QStringLiteral("tolm-auth-keyringtest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString account = QStringLiteral("session");

    EXPECT_FALSE(store.read(service, account));
    ASSERT_TRUE(store.write(service, account, R"({"first":1})"));
    EXPECT_EQ(store.read(service, account), QByteArray(R"({"first":1})"));
    ASSERT_TRUE(store.write(service, account, R"({"second":2})"));
    EXPECT_EQ(store.read(service, account), QByteArray(R"({"second":2})"));
    EXPECT_FALSE(store.read(service, QStringLiteral("other")));
    EXPECT_FALSE(store.write(service, account, QByteArray("\xff\xfe", 2))) << "not UTF-8 is refused";
    EXPECT_EQ(store.read(service, account), QByteArray(R"({"second":2})"));
    EXPECT_TRUE(store.remove(service, account));
    EXPECT_FALSE(store.read(service, account));
    EXPECT_TRUE(store.remove(service, account)) << "removing nothing is fine";
}
