#include "backend/AuthError.h"

#include <QStringDecoder>

namespace vesk {

const char* caseName(AuthError::Kind kind)
{
    switch (kind) {
    case AuthError::Kind::server: return "server";
    case AuthError::Kind::notConfigured: return "notConfigured";
    case AuthError::Kind::offline: return "offline";
    case AuthError::Kind::wrongOrExpiredCode: return "wrongOrExpiredCode";
    case AuthError::Kind::tooManyTries: return "tooManyTries";
    case AuthError::Kind::signedOut: return "signedOut";
    case AuthError::Kind::accountGone: return "accountGone";
    case AuthError::Kind::cancelled: return "cancelled";
    }
    return "server";
}

QString AuthError::description() const
{
    QString text = QString::fromLatin1(caseName(kind));
    if (kind == Kind::server)
        text += QStringLiteral("(\"") + key + QStringLiteral("\")");
    return text;
}

AuthError AuthError::errorFor(int status, const QByteArray& body)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(body);
    if (decode.hasError())
        text.clear();
    text = text.toLower();
    const auto has = [&text](const char* word) { return text.contains(QLatin1String(word)); };

    if (status == 429)
        return of(Kind::tooManyTries);
    if (has("rate limit"))
        return of(Kind::tooManyTries);
    if (has("already been registered") || has("email_exists") || has("already registered"))
        return server(QStringLiteral("emailTaken"));
    if (has("expired") || has("invalid") || has("otp"))
        return of(Kind::wrongOrExpiredCode);
    if (status == 401)
        return of(Kind::signedOut);
    return server(QString::number(status));
}

} // namespace vesk
