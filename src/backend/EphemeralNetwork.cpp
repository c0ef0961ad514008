#include "backend/EphemeralNetwork.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vesk {

namespace {

// A jar that never keeps or hands out a cookie.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
    bool insertCookie(const QNetworkCookie&) override { return false; }
    bool updateCookie(const QNetworkCookie&) override { return false; }
};

} // namespace

std::shared_ptr<QNetworkAccessManager> makeEphemeralNetwork()
{
    auto nam = std::make_shared<QNetworkAccessManager>();
    nam->setCookieJar(new NoCookies(nam.get()));
    nam->setCache(nullptr);
    nam->setTransferTimeout(kSessionTimeoutMs);
    // A redirect to another origin would carry the bearer token along.
    nam->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    return nam;
}

void makeEphemeral(QNetworkRequest& request)
{
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
}

namespace {

// Whether the body falls short of (or overruns) the length its headers announced. A
// connection that closes while the body is still coming can end the reply without any
// error, so the length is the only witness. Compressed bodies are judged by the HTTP
// layer alone: the announced length counts the compressed bytes.
bool differsFromAnnouncedLength(const QNetworkReply& reply, const QByteArray& body)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!announced.isValid())
        return false;
    return announced.toLongLong() != body.size();
}

} // namespace

QByteArray bodyOf(QNetworkReply& reply)
{
    return reply.isOpen() ? reply.readAll() : QByteArray();
}

std::optional<int> statusOfWholeAnswer(const QNetworkReply& reply, const QByteArray& body)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    // A redirect that was not followed is judged by its status line; its body is not read.
    const bool redirect = status.toInt() >= 300 && status.toInt() <= 399;
    if (!redirect && differsFromAnnouncedLength(reply, body))
        return std::nullopt;
    switch (reply.error()) {
    // An answer that arrived whole; an error status of its own is reported this way too.
    case QNetworkReply::NoError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return status.toInt();
    // The connection failed, broke off or timed out after the status line.
    default:
        return std::nullopt;
    }
}

} // namespace vesk
