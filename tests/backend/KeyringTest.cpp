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
#include <QProcess>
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
    const SecretStore::Reading dismissed = store.lookup(service, account);
    EXPECT_EQ(dismissed.lookup, SecretStore::Lookup::unreadable);
    EXPECT_TRUE(dismissed.locked) << dismissed.error.toStdString();
    EXPECT_FALSE(store.read(service, account));
    EXPECT_FALSE(store.remove(service, account)) << "the locked item stays";
    // Without asking: nothing is unlocked, read or written, and the keychain says it is locked.
    const SecretStore::Reading quiet = store.fetch(service, account, SecretStore::Prompt::never);
    EXPECT_EQ(quiet.lookup, SecretStore::Lookup::unreadable);
    EXPECT_TRUE(quiet.locked);
    const SecretStore::Change written = store.store(service, account, "other", SecretStore::Prompt::never);
    EXPECT_FALSE(written.done);
    EXPECT_TRUE(written.locked);
    const SecretStore::Change erased = store.erase(service, account, SecretStore::Prompt::never);
    EXPECT_FALSE(erased.done);
    EXPECT_TRUE(erased.locked);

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

// Another client (or a write of ours the keyring finished after we stopped waiting for
// it) makes, changes and removes an item: each is told, so that what is waiting for the
// keychain is tried again.
TEST(Keyring, AnItemMadeChangedOrRemovedIsTold)
{
    if (!qEnvironmentVariableIsSet("VESK_REQUIRE_KEYRING"))
        GTEST_SKIP() << "only in the private session with-keyring.sh starts";
    test::Watchdog watchdog(60);
    LibsecretStore store;
    const QString service = QStringLiteral("tolm-auth-keyringtest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    SecretServiceWatch watch;
    ASSERT_TRUE(watch.isWatching());
    QSignalSpy changed(&watch, &KeychainWatch::changed);
    for (const auto& [what, call] : std::initializer_list<std::pair<const char*, std::function<bool()>>>{
             {"made", [&] { return store.write(service, QStringLiteral("session"), "one"); }},
             {"changed", [&] { return store.write(service, QStringLiteral("session"), "two"); }},
             {"removed", [&] { return store.remove(service, QStringLiteral("session")); }},
         }) {
        changed.clear();
        ASSERT_TRUE(call()) << what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 10000)) << "an item " << what << " was not told";
    }
}

// The keyring is started again while the program runs (it crashed and the user started
// it, or another Secret Service took its name): the same store writes and reads the new
// one, the session and the user's model key alike, and reads only what is unlocked when
// it may not ask.
TEST(Keyring, AKeyringStartedAgainIsWrittenAndReadByTheSameStore)
{
    const QString restart = qEnvironmentVariable("VESK_RESTART_KEYRING");
    if (!qEnvironmentVariableIsSet("VESK_REQUIRE_KEYRING") || restart.isEmpty())
        GTEST_SKIP() << "starts the keyring again: only in the private session with-keyring.sh starts";
    test::Watchdog watchdog(60);
    LibsecretStore store;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString service = QStringLiteral("tolm-auth-keyringtest-") + id;
    const QString modelKey = QStringLiteral("anthropic-keyringtest-") + id;
    const QString account = QStringLiteral("session");
    ASSERT_TRUE(store.write(service, account, "before"));
    ASSERT_TRUE(store.write(modelKey, QStringLiteral("tolm"), "sk-model-key"));

    ASSERT_EQ(QProcess::execute(restart, {}), 0) << "the keyring did not start again";

    EXPECT_TRUE(store.write(service, account, "after")) << "the first write after the restart";
    EXPECT_EQ(store.read(service, account), QByteArray("after"));
    EXPECT_EQ(store.read(modelKey, QStringLiteral("tolm")), QByteArray("sk-model-key"));
    const SecretStore::Reading unlocked = store.fetch(modelKey, QStringLiteral("tolm"), SecretStore::Prompt::never);
    EXPECT_EQ(unlocked.lookup, SecretStore::Lookup::found) << unlocked.error.toStdString();
    EXPECT_EQ(unlocked.secret, QByteArray("sk-model-key"));
    EXPECT_TRUE(store.remove(service, account));
    EXPECT_TRUE(store.remove(modelKey, QStringLiteral("tolm")));
}
