#include "backend/Pkce.h"

#include "platform/RandomSource.h"

#include <QCryptographicHash>

namespace vesk {

QString Pkce::base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString Pkce::challengeFor(const QString& verifier)
{
    return base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

Pkce Pkce::fromBytes(const QByteArray& bytes)
{
    Pkce p;
    p.verifier = base64Url(bytes);
    p.challenge = challengeFor(p.verifier);
    return p;
}

std::optional<Pkce> Pkce::make(RandomSource& random)
{
    QByteArray bytes(kRandomBytes, '\0');
    if (!random.fill(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()))
        return std::nullopt;
    return fromBytes(bytes);
}

} // namespace vesk
