#pragma once

#include "backend/AuthError.h"
#include "backend/AuthResult.h"
#include "backend/AuthSession.h"
#include "backend/BackendConfig.h"
#include "backend/Pkce.h"
#include "model/Json.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vesk {

class Clock;
class RandomSource;
class Runtime;
class SecretStore;

// The client of the hosted backend: its auth service, its two tables and its server
// functions. Holds no state beyond where to send; every request is a coroutine that
// keeps what it needs (the HTTP session included) for as long as it runs.
class AuthClient {
public:
    AuthClient(BackendConfig config, std::shared_ptr<QNetworkAccessManager> session, const Clock& clock);

    // Whether this build names a backend.
    static bool isConfigured();
    // Whether this client has a backend to talk to.
    bool configured() const { return m_link.config.isConfigured(); }
    const BackendConfig& config() const { return m_link.config; }

    // The generic request: the body bytes of a 2xx answer, else the error. A 401 on a
    // request that carried a token means the token was refused (signedOut), except when
    // checking a code, where the answer's words decide.
    QCoro::Task<AuthResult<QByteArray>> send(QString path, QByteArray method, std::optional<Json> body = std::nullopt,
                                             std::optional<QString> token = std::nullopt,
                                             std::optional<QString> prefer = std::nullopt) const;

    struct FunctionAnswer {
        QByteArray body;
        int status = 0;
    };
    // A server function; fails only with notConfigured or offline, the caller judges the status.
    QCoro::Task<AuthResult<FunctionAnswer>> callFunction(QString name, QByteArray body, QString token) const;

    QCoro::Task<AuthResult<Nothing>> sendCode(QString email) const;
    QCoro::Task<AuthResult<AuthSession>> verifyCode(QString email, QString code) const;
    QCoro::Task<AuthResult<Nothing>> changeEmail(QString newEmail, AuthSession session) const;
    QCoro::Task<AuthResult<AuthSession>> refresh(AuthSession session) const;
    QCoro::Task<AuthResult<AuthSession>> exchangeCode(QString code, QString verifier) const;
    QCoro::Task<AuthResult<Nothing>> signOut(AuthSession session, bool everywhere) const;

    // The address at which the browser sign-in with GitHub starts, or nothing.
    std::optional<QUrl> authorizeURL(const QString& challenge) const;

    static AuthError errorFor(int status, const QByteArray& body) { return AuthError::errorFor(status, body); }
    AuthResult<AuthSession> parseSession(const QByteArray& bytes) const;
    static std::optional<QString> sessionID(const AuthSession& session) { return session.sessionID(); }
    static std::optional<Pkce> makePKCE(RandomSource& random) { return Pkce::make(random); }

    // The session's keychain item: service "tolm-auth" ("tolm-auth-testcopy" in a test
    // copy), account "session".
    static QString keychainService(const Runtime& runtime);
    // The account of the session's keychain item.
    static const QString kKeychainAccount;
    static std::optional<AuthSession> loadSession(const Runtime& runtime, SecretStore& store);
    // Replaces the stored session in place; a failed save leaves the old one.
    static bool saveSession(const Runtime& runtime, SecretStore& store, const AuthSession& session);
    static void deleteSession(const Runtime& runtime, SecretStore& store);

    // A value for a query string ("eq." followed by it), percent-encoded.
    static QString queryValue(const QString& value);

    struct Link {
        BackendConfig config;
        std::shared_ptr<QNetworkAccessManager> network;
        const Clock* clock = nullptr;
    };

private:
    Link m_link;
};

// The backend writes timestamps with fractions and "+00:00"; this turns them into the
// whole-second "Z" form. Bytes that are not UTF-8 come back unchanged.
QByteArray normaliseTimestamps(const QByteArray& body);

} // namespace vesk
