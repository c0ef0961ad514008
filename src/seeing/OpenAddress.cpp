#include "seeing/OpenAddress.h"

#include "platform/Opener.h"

#include <QRegularExpression>

namespace vesk {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// What may stand unescaped after the host: RFC 3986's unreserved characters, sub-delims,
// ":", "@", "/", "?", and one "#" that starts the fragment.
bool allowedAfterHost(QChar c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    return QStringView(u"-._~!$&'()*+,;=:@/?").contains(c);
}

// Percent-encodes what a strict reading refuses after the host. Stored addresses keep
// their path decoded as browsers show it ("a b", "p|q/[1]", "é"), so they must be
// encoded again to be opened; escapes already in place stay as they are.
QString encodedAfterHost(const QString& address)
{
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
    const qsizetype authority = schemeEnd < 0 ? 0 : schemeEnd + 3;
    qsizetype from = address.size();
    for (qsizetype i = authority; i < address.size(); ++i) {
        const QChar c = address[i];
        if (c == u'/' || c == u'?' || c == u'#') {
            from = i;
            break;
        }
    }
    QString out = address.left(from);
    bool inFragment = false;
    for (qsizetype i = from; i < address.size(); ++i) {
        const QChar c = address[i];
        if (c == u'#' && !inFragment) {
            inFragment = true;
            out += c;
        } else if (c == u'%' && i + 2 < address.size() && isHexDigit(address[i + 1]) && isHexDigit(address[i + 2])) {
            out += c;
        } else if (allowedAfterHost(c)) {
            out += c;
        } else {
            // One character, which may be a surrogate pair, as its UTF-8 bytes.
            const qsizetype length = c.isHighSurrogate() && i + 1 < address.size() ? 2 : 1;
            out += QString::fromLatin1(QUrl::toPercentEncoding(address.mid(i, length)));
            i += length - 1;
        }
    }
    return out;
}

} // namespace

std::optional<QUrl> openableAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A scheme is letters, digits, "+", "-" and "." after a letter, then ":". A stored address
    // ("host/path") has none; "localhost:8080/x" has a port, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    const bool hasScheme = scheme.match(trimmed).hasMatch();
    const QUrl url(encodedAfterHost(hasScheme ? trimmed : QStringLiteral("https://") + trimmed), QUrl::StrictMode);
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
