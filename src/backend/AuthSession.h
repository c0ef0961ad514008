#pragma once

#include "backend/AuthResult.h"
#include "model/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vesk {

// The signed-in session: the backend's tokens, their expiry and the user.
struct AuthSession {
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
    QString userID;
    QString email; // empty when the backend gave none

    bool operator==(const AuthSession&) const = default;

    // The keychain form: compact JSON with the five keys, "expiresAt" in whole seconds.
    QByteArray toJson() const;
    // All five keys are required.
    static std::optional<AuthSession> fromJson(const QByteArray& bytes);

    // Reads the backend's token response. The expiry is "expires_at" when given, else
    // now plus "expires_in", else now plus an hour. Fails with server("session").
    static AuthResult<AuthSession> fromTokenResponse(const QByteArray& bytes, const QDateTime& now);

    // The "session_id" claim of the access token, or nothing.
    std::optional<QString> sessionID() const;
};

} // namespace vesk
