// Runs against the session's Secret Service (gnome-keyring unlocked in a D-Bus
// session); skips itself where none answers.
#include "platform/linux/LibsecretStore.h"
#include "platform/linux/SecretServiceWatch.h"
#include "support/Watchdog.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// The private session's keyring is unlocked with this password (with-keyring.sh).
const QByteArray kPassword = "keyring-test";
const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");

QDBusMessage callSecrets(const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kSecrets, kSecretsPath, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

// The keyring's default collection, where the store writes.
QString defaultCollection()
{
    const QDBusMessage reply = callSecrets(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"),
                                           {QStringLiteral("default")});
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

bool lock(const QString& collection)
{
    QDBusArgument paths;
    paths.beginArray(qMetaTypeId<QDBusObjectPath>());
    paths << QDBusObjectPath(collection);
    paths.endArray();
    return callSecrets(QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
                       {QVariant::fromValue(paths)})
               .type() == QDBusMessage::ReplyMessage;
}

// Unlocks without a prompt, with the keyring's password, as the desktop's login does.
bool unlock(const QString& collection)
{
    const QDBusMessage opened = callSecrets(QStringLiteral("org.freedesktop.Secret.Service"),
                                            QStringLiteral("OpenSession"),
                                            {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() < 2)
        return false;
    QDBusArgument master;
    master.beginStructure();
    master << opened.arguments().at(1).value<QDBusObjectPath>() << QByteArray() << kPassword
           << QStringLiteral("text/plain");
    master.endStructure();
    return callSecrets(QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                       QStringLiteral("UnlockWithMasterPassword"),
                       {QVariant::fromValue(QDBusObjectPath(collection)), QVariant::fromValue(master)})
               .type() == QDBusMessage::ReplyMessage;
}

} // namespace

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

// The keyring locked, and its unlock prompt dismissed: here a stand-in for the desktop's
// prompter holds the prompter's name and answers nothing, as a user pressing Escape (or
// a desktop without a prompter) does. A read of the locked item is "could not be read",
// never "no such item"; a removal leaves the item and says so. The Secret Service tells
// of the lock and of the unlock, after which the item reads again.
TEST(Keyring, ALockedItemIsUnreadableAndTheUnlockIsTold)
{
    if (!LibsecretStore::isAvailable()) {
        if (qEnvironmentVariableIsSet("VESK_REQUIRE_KEYRING"))
            FAIL() << "no Secret Service although one was started";
        GTEST_SKIP() << "no Secret Service on this session bus";
    }
    if (!qEnvironmentVariableIsSet("VESK_REQUIRE_KEYRING"))
        GTEST_SKIP() << "locks the keyring: only in the private session with-keyring.sh starts";
    test::Watchdog watchdog(60);
    ASSERT_TRUE(QDBusConnection::sessionBus().registerService(QStringLiteral("org.gnome.keyring.SystemPrompter")));
    LibsecretStore store;
    const QString service = QStringLiteral("tolm-auth-keyringtest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString account = QStringLiteral("session");
    ASSERT_TRUE(store.write(service, account, "kept"));
    const QString collection = defaultCollection();
    ASSERT_FALSE(collection.isEmpty());

    SecretServiceWatch watch;
    ASSERT_TRUE(watch.isWatching());
    QSignalSpy changed(&watch, &KeychainWatch::changed);
    ASSERT_TRUE(lock(collection));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 10000)) << "the lock was not told";
    EXPECT_EQ(store.lookup(service, account).lookup, SecretStore::Lookup::unreadable);
    EXPECT_FALSE(store.read(service, account));
    EXPECT_FALSE(store.remove(service, account)) << "the locked item stays";

    changed.clear();
    ASSERT_TRUE(unlock(collection));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 10000)) << "the unlock was not told";
    const SecretStore::Reading reading = store.lookup(service, account);
    EXPECT_EQ(reading.lookup, SecretStore::Lookup::found);
    EXPECT_EQ(reading.secret, QByteArray("kept"));
    EXPECT_TRUE(store.remove(service, account));
    EXPECT_EQ(store.lookup(service, account).lookup, SecretStore::Lookup::none);
    QDBusConnection::sessionBus().unregisterService(QStringLiteral("org.gnome.keyring.SystemPrompter"));
}
