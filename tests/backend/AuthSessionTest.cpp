#include "backend/AuthClient.h"
#include "backend/AuthSession.h"
#include "platform/fake/MemorySecretStore.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1772697600, Qt::UTC);

QString b64url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

AuthSession sessionWithToken(const QString& token)
{
    AuthSession s;
    s.accessToken = token;
    return s;
}

AuthSession sample()
{
    return {QStringLiteral("a.b.c"), QStringLiteral("rt"), kNow.addSecs(3600), QStringLiteral("u-1"),
            QStringLiteral("sam@example.com")};
}

} // namespace

TEST(AuthSession, TokenResponseExpiryRules)
{
    struct Case {
        const char* name;
        const char* expiry; // the expiry members of the response
        QDateTime expected;
    };
    const Case cases[] = {
        {"expires_at wins over expires_in", R"("expires_at": 1772700000, "expires_in": 60,)",
         QDateTime::fromSecsSinceEpoch(1772700000, Qt::UTC)},
        {"expires_at with a fraction", R"("expires_at": 1772700000.25,)",
         QDateTime::fromMSecsSinceEpoch(1772700000250, Qt::UTC)},
        {"expires_in alone", R"("expires_in": 3600,)", kNow.addSecs(3600)},
        {"both null", R"("expires_at": null, "expires_in": null,)", kNow.addSecs(3600)},
        {"neither", "", kNow.addSecs(3600)},
        {"expires_in of 60", R"("expires_in": 60,)", kNow.addSecs(60)},
    };
    for (const auto& c : cases) {
        const QByteArray body = QByteArray(R"({"access_token": "at", "refresh_token": "rt", )") + c.expiry
                                + R"( "user": {"id": "u-1", "email": "sam@example.com"}})";
        const auto parsed = AuthSession::fromTokenResponse(body, kNow);
        ASSERT_TRUE(parsed.ok()) << c.name;
        EXPECT_EQ(parsed.value().expiresAt, c.expected) << c.name;
        EXPECT_EQ(parsed.value().userID, QStringLiteral("u-1"));
    }
}

TEST(AuthSession, TokenResponseFieldsAndFailures)
{
    const auto email = [](const char* user) {
        const auto r = AuthSession::fromTokenResponse(
            QByteArray(R"({"access_token":"at","refresh_token":"rt","user":)") + user + "}", kNow);
        return r.ok() ? r.value().email : QStringLiteral("<failed>");
    };
    EXPECT_EQ(email(R"({"id":"u"})"), QString());
    EXPECT_EQ(email(R"({"id":"u","email":null})"), QString());
    EXPECT_EQ(email(R"({"id":"u","email":"a@b.c","extra":1})"), QStringLiteral("a@b.c"));

    const char* failing[] = {
        "not json",
        R"({"access_token":"at","user":{"id":"u"}})",                            // no refresh token
        R"({"access_token":"at","refresh_token":"rt","user":{"id":7}})",         // id a number
        R"({"access_token":"at","refresh_token":"rt"})",                         // no user
        R"({"access_token":"at","refresh_token":"rt","user":{"id":"u"},"expires_in":"60"})",
        R"({"access_token":"at","refresh_token":"rt","user":{"id":"u"},"expires_at":1e300})",
        R"([1,2])",
    };
    for (const char* body : failing) {
        const auto r = AuthSession::fromTokenResponse(body, kNow);
        ASSERT_FALSE(r.ok()) << body;
        EXPECT_EQ(r.error(), AuthError::server("session")) << body;
    }
}

TEST(AuthSession, SessionIdClaim)
{
    const QString header = b64url(R"({"alg":"HS256"})");
    const auto token = [&](const QByteArray& claims) { return header + "." + b64url(claims) + ".sig"; };
    struct Case {
        const char* name;
        QString token;
        std::optional<QString> expected;
    };
    // {"session_id":"s1"} is 19 bytes, so its base64url form needs one "=" of padding.
    const Case cases[] = {
        {"text claim needing padding", token(R"({"session_id":"s1"})"), QStringLiteral("s1")},
        {"claim among others", token(R"({"sub":"u","session_id":"abc-123","exp":1})"), QStringLiteral("abc-123")},
        {"number claim", token(R"({"session_id":12})"), std::nullopt},
        {"no claim", token(R"({"sub":"u"})"), std::nullopt},
        {"middle not an object", token(R"(["session_id"])"), std::nullopt},
        {"middle not JSON", token("session_id"), std::nullopt},
        {"middle not base64", header + ".!!!*.sig", std::nullopt},
        {"two parts", header + "." + b64url(R"({"session_id":"s1"})"), std::nullopt},
        {"empty pieces dropped", header + ".." + b64url(R"({"session_id":"s1"})") + ".sig.", QStringLiteral("s1")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sessionWithToken(c.token).sessionID(), c.expected) << c.name;
}

TEST(AuthSession, JsonRoundTripDropsTheFraction)
{
    AuthSession s = sample();
    s.expiresAt = s.expiresAt.addMSecs(750);
    const auto back = AuthSession::fromJson(s.toJson());
    ASSERT_TRUE(back);
    AuthSession expected = s;
    expected.expiresAt = kNow.addSecs(3600);
    EXPECT_EQ(*back, expected);
    EXPECT_FALSE(AuthSession::fromJson(R"({"accessToken":"a","refreshToken":"r","userID":"u","email":""})"));
}

TEST(SessionKeychain, SaveLoadDeleteUnderTheRunsService)
{
    TestRuntime t; // a test copy
    MemorySecretStore store;
    store.items.insert({QStringLiteral("tolm-auth"), QStringLiteral("session")}, sample().toJson());
    EXPECT_FALSE(AuthClient::loadSession(t.rt(), store)) << "a test copy never sees the installed program's item";

    AuthSession mine = sample();
    mine.userID = QStringLiteral("u-test");
    ASSERT_TRUE(AuthClient::saveSession(t.rt(), store, mine));
    EXPECT_TRUE(store.items.contains({QStringLiteral("tolm-auth-testcopy"), QStringLiteral("session")}));
    EXPECT_EQ(AuthClient::loadSession(t.rt(), store), mine);
    AuthClient::deleteSession(t.rt(), store);
    EXPECT_FALSE(AuthClient::loadSession(t.rt(), store));
    EXPECT_TRUE(store.items.contains({QStringLiteral("tolm-auth"), QStringLiteral("session")}));

    // Without the override the run uses the installed program's item.
    t.env.vars.remove(QStringLiteral("TOLM_DATA_DIR"));
    t.restart();
    EXPECT_EQ(AuthClient::keychainService(t.rt()), QStringLiteral("tolm-auth"));
    EXPECT_EQ(AuthClient::loadSession(t.rt(), store), sample());
}

TEST(SessionKeychain, FailuresNeverLoseTheStoredSession)
{
    TestRuntime t;
    MemorySecretStore store;
    const AuthSession old = sample();
    ASSERT_TRUE(AuthClient::saveSession(t.rt(), store, old));

    // A failed save leaves the old session in place.
    store.failWrites = true;
    AuthSession next = old;
    next.accessToken = QStringLiteral("x.y.z");
    EXPECT_FALSE(AuthClient::saveSession(t.rt(), store, next));
    store.failWrites = false;
    EXPECT_EQ(AuthClient::loadSession(t.rt(), store), old);

    // An unreadable keychain reads as no session.
    store.failReads = true;
    EXPECT_FALSE(AuthClient::loadSession(t.rt(), store));
    store.failReads = false;

    // An item that is not a session loads as nothing and stays.
    store.items.insert({AuthClient::keychainService(t.rt()), QStringLiteral("session")}, "{broken");
    EXPECT_FALSE(AuthClient::loadSession(t.rt(), store));
    EXPECT_EQ(store.items.value({AuthClient::keychainService(t.rt()), QStringLiteral("session")}), "{broken");
}
