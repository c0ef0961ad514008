#include "backend/AuthSession.h"

#include "model/IsoDate.h"

#include <cmath>

namespace vesk {

QByteArray AuthSession::toJson() const
{
    Json j = Json::object();
    json::put(j, "accessToken", accessToken);
    json::put(j, "refreshToken", refreshToken);
    json::putDate(j, "expiresAt", expiresAt);
    json::put(j, "userID", userID);
    json::put(j, "email", email);
    return json::compact(j);
}

std::optional<AuthSession> AuthSession::fromJson(const QByteArray& bytes)
{
    try {
        const Json j = json::parse(bytes);
        AuthSession s;
        s.accessToken = json::text(j, "accessToken");
        s.refreshToken = json::text(j, "refreshToken");
        s.expiresAt = json::date(j, "expiresAt");
        s.userID = json::text(j, "userID");
        s.email = json::text(j, "email");
        return s;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// Seconds as milliseconds; a number far outside any real expiry does not decode
// (it would overflow the time type).
qint64 toMs(const Json& number)
{
    const double seconds = json::toDouble(number);
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e11)
        throw DecodeError("expiry out of range");
    return static_cast<qint64>(std::llround(seconds * 1000.0));
}

} // namespace

AuthResult<AuthSession> AuthSession::fromTokenResponse(const QByteArray& bytes, const QDateTime& now)
{
    try {
        const Json j = json::parse(bytes);
        AuthSession s;
        s.accessToken = json::text(j, "access_token");
        s.refreshToken = json::text(j, "refresh_token");
        const Json& user = json::required(j, "user");
        if (!user.is_object())
            throw DecodeError("user is not an object");
        s.userID = json::text(user, "id");
        s.email = json::optText(user, "email").value_or(QString());
        const Json* expiresAt = json::member(j, "expires_at");
        const Json* expiresIn = json::member(j, "expires_in");
        // Both are read, so that a wrong type fails even when the other one wins.
        const std::optional<qint64> atMs = expiresAt ? std::optional(toMs(*expiresAt)) : std::nullopt;
        const std::optional<qint64> inMs = expiresIn ? std::optional(toMs(*expiresIn)) : std::nullopt;
        if (atMs)
            s.expiresAt = QDateTime::fromMSecsSinceEpoch(*atMs, Qt::UTC);
        else
            s.expiresAt = now.toUTC().addMSecs(inMs.value_or(3600 * 1000));
        return s;
    } catch (const std::exception&) {
        return AuthError::server(QStringLiteral("session"));
    }
}

std::optional<QString> AuthSession::sessionID() const
{
    const QStringList parts = accessToken.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    QByteArray middle = parts.at(1).toLatin1();
    if (parts.at(1).toLatin1() != parts.at(1).toUtf8())
        return std::nullopt; // not ASCII, so not base64
    middle.replace('-', '+').replace('_', '/');
    while (middle.size() % 4 != 0)
        middle += '=';
    const auto decoded = QByteArray::fromBase64Encoding(middle, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    try {
        const Json claims = json::parse(*decoded);
        if (!claims.is_object())
            return std::nullopt;
        const auto it = claims.find("session_id");
        if (it == claims.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vesk
