#include "backend/AuthClient.h"

#include "backend/EphemeralNetwork.h"
#include "model/Clock.h"
#include "model/Runtime.h"
#include "platform/SecretStore.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrlQuery>
#include <QCoroNetworkReply>

namespace vesk {

namespace {

using Link = AuthClient::Link;

struct LaterDelete {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

std::optional<QUrl> addressFor(const BackendConfig& config, const QString& path)
{
    const QUrl url(config.baseAddress + path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QNetworkRequest makeRequest(const QUrl& url, const BackendConfig& config, const std::optional<QString>& token,
                            const std::optional<QString>& prefer)
{
    QNetworkRequest request(url);
    makeEphemeral(request);
    request.setTransferTimeout(kRequestTimeoutMs);
    request.setRawHeader("apikey", config.publishableKey.toUtf8());
    if (token)
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    request.setRawHeader("content-type", "application/json");
    if (prefer)
        request.setRawHeader("Prefer", prefer->toUtf8());
    return request;
}

struct Answer {
    std::optional<int> status; // none: no HTTP answer at all
    QByteArray body;
};

QCoro::Task<Answer> transmit(std::shared_ptr<QNetworkAccessManager> network, QNetworkRequest request, QByteArray method,
                             std::optional<QByteArray> body)
{
    QNetworkReply* raw = body ? network->sendCustomRequest(request, method, *body)
                              : network->sendCustomRequest(request, method);
    std::unique_ptr<QNetworkReply, LaterDelete> reply(raw);
    co_await raw;
    Answer answer;
    // An HTTP error answer keeps its status; a reply that never came or broke off
    // (refused, reset, timed out, a body cut short) is offline, status or not.
    answer.body = bodyOf(*reply);
    answer.status = statusOfWholeAnswer(*reply, answer.body);
    co_return answer;
}

QCoro::Task<AuthResult<QByteArray>> sendVia(Link link, QString path, QByteArray method, std::optional<Json> body,
                                            std::optional<QString> token, std::optional<QString> prefer)
{
    if (!link.config.isConfigured())
        co_return AuthError::of(AuthError::Kind::notConfigured);
    const auto url = addressFor(link.config, path);
    if (!url)
        co_return AuthError::of(AuthError::Kind::notConfigured);
    const QNetworkRequest request = makeRequest(*url, link.config, token, prefer);
    std::optional<QByteArray> bytes;
    if (body)
        bytes = json::compact(*body);
    const Answer answer = co_await transmit(link.network, request, method, bytes);
    if (!answer.status)
        co_return AuthError::of(AuthError::Kind::offline);
    const int status = *answer.status;
    if (status >= 200 && status <= 299)
        co_return answer.body;
    // A refused bearer token must reach the session upkeep as signedOut, whatever words
    // the answer uses ("JWT expired" would otherwise read as a wrong code). Checking a
    // code is the exception: there the words say what was wrong with the code.
    const bool checksCode = method == "POST" && path.startsWith(QLatin1String("/auth/v1/verify"));
    if (status == 401 && token && !checksCode)
        co_return AuthError::of(AuthError::Kind::signedOut);
    co_return AuthError::errorFor(status, answer.body);
}

QCoro::Task<AuthResult<AuthClient::FunctionAnswer>> callVia(Link link, QString name, QByteArray body, QString token)
{
    const auto url = addressFor(link.config, QStringLiteral("/functions/v1/") + name);
    if (!url)
        co_return AuthError::of(AuthError::Kind::notConfigured);
    const QNetworkRequest request = makeRequest(*url, link.config, token, std::nullopt);
    const Answer answer = co_await transmit(link.network, request, "POST", body);
    if (!answer.status)
        co_return AuthError::of(AuthError::Kind::offline);
    co_return AuthClient::FunctionAnswer{answer.body, *answer.status};
}

AuthResult<AuthSession> parseWith(const Link& link, const QByteArray& bytes)
{
    return AuthSession::fromTokenResponse(bytes, link.clock->now());
}

QCoro::Task<AuthResult<AuthSession>> sessionVia(Link link, QString path, Json body)
{
    const auto answer = co_await sendVia(link, path, "POST", std::move(body), std::nullopt, std::nullopt);
    if (!answer)
        co_return answer.error();
    co_return parseWith(link, answer.value());
}

QCoro::Task<AuthResult<Nothing>> discardVia(Link link, QString path, QByteArray method, Json body,
                                            std::optional<QString> token)
{
    const auto answer = co_await sendVia(link, path, method, std::move(body), std::move(token), std::nullopt);
    if (!answer)
        co_return answer.error();
    co_return Nothing{};
}

} // namespace

AuthClient::AuthClient(BackendConfig config, std::shared_ptr<QNetworkAccessManager> session, const Clock& clock)
    : m_link{std::move(config), std::move(session), &clock}
{
}

bool AuthClient::isConfigured() { return BackendConfig::build().isConfigured(); }

QCoro::Task<AuthResult<QByteArray>> AuthClient::send(QString path, QByteArray method, std::optional<Json> body,
                                                     std::optional<QString> token, std::optional<QString> prefer) const
{
    return sendVia(m_link, std::move(path), std::move(method), std::move(body), std::move(token), std::move(prefer));
}

QCoro::Task<AuthResult<AuthClient::FunctionAnswer>> AuthClient::callFunction(QString name, QByteArray body,
                                                                             QString token) const
{
    return callVia(m_link, std::move(name), std::move(body), std::move(token));
}

QCoro::Task<AuthResult<Nothing>> AuthClient::sendCode(QString email) const
{
    Json body = {{"email", email.toStdString()}, {"create_user", true}};
    return discardVia(m_link, QStringLiteral("/auth/v1/otp"), "POST", std::move(body), std::nullopt);
}

QCoro::Task<AuthResult<AuthSession>> AuthClient::verifyCode(QString email, QString code) const
{
    Json body = {{"type", "email"}, {"email", email.toStdString()}, {"token", code.toStdString()}};
    return sessionVia(m_link, QStringLiteral("/auth/v1/verify"), std::move(body));
}

QCoro::Task<AuthResult<Nothing>> AuthClient::changeEmail(QString newEmail, AuthSession session) const
{
    Json body = {{"email", newEmail.toStdString()}};
    return discardVia(m_link, QStringLiteral("/auth/v1/user"), "PUT", std::move(body), session.accessToken);
}

QCoro::Task<AuthResult<AuthSession>> AuthClient::refresh(AuthSession session) const
{
    Json body = {{"refresh_token", session.refreshToken.toStdString()}};
    return sessionVia(m_link, QStringLiteral("/auth/v1/token?grant_type=refresh_token"), std::move(body));
}

QCoro::Task<AuthResult<AuthSession>> AuthClient::exchangeCode(QString code, QString verifier) const
{
    Json body = {{"auth_code", code.toStdString()}, {"code_verifier", verifier.toStdString()}};
    return sessionVia(m_link, QStringLiteral("/auth/v1/token?grant_type=pkce"), std::move(body));
}

QCoro::Task<AuthResult<Nothing>> AuthClient::signOut(AuthSession session, bool everywhere) const
{
    const QString path = QStringLiteral("/auth/v1/logout?scope=")
                         + (everywhere ? QStringLiteral("global") : QStringLiteral("local"));
    return discardVia(m_link, path, "POST", Json::object(), session.accessToken);
}

std::optional<QUrl> AuthClient::authorizeURL(const QString& challenge) const
{
    auto url = addressFor(m_link.config, QStringLiteral("/auth/v1/authorize"));
    if (!url)
        return std::nullopt;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("provider"), QStringLiteral("github"));
    query.addQueryItem(QStringLiteral("redirect_to"), QStringLiteral("tolm://auth"));
    query.addQueryItem(QStringLiteral("code_challenge"), challenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("s256"));
    url->setQuery(query);
    if (!url->isValid())
        return std::nullopt;
    return url;
}

AuthResult<AuthSession> AuthClient::parseSession(const QByteArray& bytes) const { return parseWith(m_link, bytes); }

QString AuthClient::keychainService(const Runtime& runtime)
{
    return runtime.isTestCopy() ? QStringLiteral("tolm-auth-testcopy") : QStringLiteral("tolm-auth");
}

const QString AuthClient::kKeychainAccount = QStringLiteral("session");

std::optional<AuthSession> AuthClient::loadSession(const Runtime& runtime, SecretStore& store)
{
    const auto data = store.read(keychainService(runtime), kKeychainAccount);
    if (!data || data->isEmpty())
        return std::nullopt;
    return AuthSession::fromJson(*data);
}

bool AuthClient::saveSession(const Runtime& runtime, SecretStore& store, const AuthSession& session)
{
    return store.write(keychainService(runtime), kKeychainAccount, session.toJson());
}

void AuthClient::deleteSession(const Runtime& runtime, SecretStore& store)
{
    store.remove(keychainService(runtime), kKeychainAccount);
}

QString AuthClient::queryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QByteArray normaliseTimestamps(const QByteArray& body)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(body);
    if (decode.hasError())
        return body;
    static const QRegularExpression fraction(QStringLiteral("\\.\\d+(\\+00:00|Z)"));
    text.replace(fraction, QStringLiteral("Z"));
    text.replace(QStringLiteral("+00:00"), QStringLiteral("Z"));
    return text.toUtf8();
}

} // namespace vesk
