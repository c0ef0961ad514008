#include "seeing/OpenAddress.h"

#include "platform/Opener.h"

#include <QRegularExpression>

namespace vesk {

std::optional<QUrl> openableAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A scheme is letters, digits, "+", "-" and "." after a letter, then ":". A stored address
    // ("host/path") has none; "localhost:8080/x" has a port, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    const bool hasScheme = scheme.match(trimmed).hasMatch();
    const QUrl url(hasScheme ? trimmed : QStringLiteral("https://") + trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString s = url.scheme().toLower();
    if (s != QLatin1String("http") && s != QLatin1String("https"))
        return std::nullopt;
    return url;
}

void openAddress(Opener& opener, const QString& address)
{
    if (const auto url = openableAddress(address))
        opener.openUrl(*url);
}

} // namespace vesk
