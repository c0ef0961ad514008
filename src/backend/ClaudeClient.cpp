#include "backend/ClaudeClient.h"

#include "backend/AccountStore.h"
#include "backend/EphemeralNetwork.h"
#include "backend/Keyring.h"
#include "backend/RequestLog.h"
#include "model/Environment.h"
#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "platform/SecretStore.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>
#include <QCoroNetworkReply>

namespace vesk {

namespace {

std::optional<QDateTime> g_failingSince;

struct LaterDelete {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

struct Reply {
    std::optional<int> status; // none: the session reported an error instead of an answer
    QByteArray body;
    QString error;
    qint64 ms = 0;
};

std::shared_ptr<QNetworkAccessManager> sharedNetwork()
{
    static std::shared_ptr<QNetworkAccessManager> network = makeEphemeralNetwork();
    return network;
}

QCoro::Task<Reply> post(std::shared_ptr<QNetworkAccessManager> network, QNetworkRequest request, QByteArray body,
                        const Clock* clock)
{
    const qint64 started = clock->monotonicMs();
    std::unique_ptr<QNetworkReply, LaterDelete> reply(network->post(request, body));
    co_await reply.get();
    Reply r;
    r.ms = clock->monotonicMs() - started;
    // An answer that broke off after its status line is a failed transfer, not an answer.
    r.body = bodyOf(*reply);
    r.status = statusOfWholeAnswer(*reply, r.body);
    if (!r.status)
        r.error = reply->error() == QNetworkReply::NoError ? QStringLiteral("Connection closed before the whole answer arrived")
                                                           : reply->errorString();
    co_return r;
}

// The first `count` characters of a text, never splitting a character in two.
QString firstCharacters(const QString& text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype n = 0; n < count && i < text.size(); ++n)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return text.left(i);
}

std::optional<QString> utf8(const QByteArray& bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    return text;
}

} // namespace

ClaudeClient::Failure::Failure(Kind kind, int status)
    : m_kind(kind)
    , m_status(status)
{
    switch (kind) {
    case Kind::badResponse:
        m_text = "badResponse(" + std::to_string(status) + ")";
        break;
    case Kind::noKey:
        m_text = "noKey";
        break;
    case Kind::empty:
        m_text = "empty";
        break;
    }
}

ClaudeClient::Account ClaudeClient::Account::of(AccountStore* store)
{
    QPointer<AccountStore> guarded(store);
    Account account;
    account.validAccessToken = [guarded]() -> QCoro::Task<std::optional<QString>> {
        if (!guarded)
            co_return std::nullopt;
        std::optional<QString> token = co_await guarded->validAccessToken();
        co_return token;
    };
    account.handleUnauthorized = [guarded]() -> QCoro::Task<void> {
        if (guarded)
            co_await guarded->handleUnauthorized();
    };
    return account;
}

ClaudeClient::ClaudeClient(Runtime& runtime, Links links)
    : m_runtime(&runtime)
    , m_links(std::move(links))
{
    if (!m_links.keyring && m_links.secrets)
        m_links.keyring = std::make_shared<Keyring>(*m_links.secrets);
}

std::optional<QDateTime> ClaudeClient::failingSince() { return g_failingSince; }

void ClaudeClient::noteFailure(const QDateTime& now)
{
    if (!g_failingSince)
        g_failingSince = now;
}

void ClaudeClient::clearFailure() { g_failingSince.reset(); }

QByteArray ClaudeClient::requestBody(const QString& system, const QString& user, const QString& model, int maxTokens)
{
    OrderedJson j = OrderedJson::object();
    json::put(j, "model", model);
    j["max_tokens"] = maxTokens;
    j["thinking"] = {{"type", model == QLatin1String(kThinkingModel) ? "between_tools" : "disabled"}};
    json::put(j, "system", system);
    OrderedJson message = OrderedJson::object();
    message["role"] = "user";
    json::put(message, "content", user);
    j["messages"] = OrderedJson::array({message});
    return json::compact(j);
}

QByteArray ClaudeClient::hostedBody(OrderedJson body, const QString& purpose)
{
    if (!body.is_object())
        throw std::invalid_argument("the body of a question must be a JSON object");
    json::put(body, "purpose", purpose);
    return json::compact(body);
}

ClaudeClient::Response ClaudeClient::decodeResponse(const QByteArray& bytes)
{
    const Json j = json::parse(bytes);
    if (!j.is_object())
        throw DecodeError("expected an object");
    const Json& content = json::required(j, "content");
    if (!content.is_array())
        throw DecodeError("expected a list of content blocks");
    Response r;
    for (const Json& block : content) {
        json::text(block, "type");
        if (const auto text = json::optText(block, "text"))
            r.text += *text;
    }
    r.text = r.text.trimmed();
    if (const Json* usage = json::member(j, "usage")) {
        r.inputTokens = json::toInt(json::required(*usage, "input_tokens"));
        r.outputTokens = json::toInt(json::required(*usage, "output_tokens"));
    }
    return r;
}

QCoro::Task<QString> ClaudeClient::ask(QString purpose, QString system, QString user, OrderedJson body, QString model,
                                       int maxTokens) const
{
    // Copies: the client may be gone before the answer arrives.
    Runtime& runtime = *m_runtime;
    const Links links = m_links;

    QNetworkRequest request;
    QByteArray bytes;
    const bool hosted = links.backend.isConfigured();
    if (hosted) {
        // A test copy asks through the backend like any other run.
        std::optional<QString> token;
        if (links.account.validAccessToken)
            token = co_await links.account.validAccessToken();
        if (!token)
            throw Failure::noKey();
        bytes = hostedBody(std::move(body), purpose);
        request.setUrl(QUrl(links.backend.baseAddress + QStringLiteral("/functions/v1/sort")));
        request.setRawHeader("apikey", links.backend.publishableKey.toUtf8());
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    } else {
        // A test copy or a preview never spends the user's own key.
        if (runtime.isTestCopy())
            throw Failure::noKey();
        auto reading = storedModelKey(runtime, links.keyring);
        const std::optional<QString> key = co_await std::move(reading);
        if (!key)
            throw Failure::noKey();
        bytes = requestBody(system, user, model, maxTokens);
        request.setUrl(QUrl(links.messagesAddress + QStringLiteral("/v1/messages")));
        request.setRawHeader("x-api-key", key->toUtf8());
        request.setRawHeader("anthropic-version", kApiVersion);
    }
    request.setRawHeader("content-type", "application/json");
    makeEphemeral(request);
    request.setTransferTimeout(links.requestTimeoutMs);

    LogLine line;
    line.at = runtime.now();
    line.model = model;
    line.purpose = purpose;
    line.sent = user;

    // Named, not temporaries: the compiler mishandles temporaries inside co_await.
    std::shared_ptr<QNetworkAccessManager> network = links.network ? links.network : sharedNetwork();
    auto sending = post(std::move(network), request, bytes, &runtime.clock());
    const Reply reply = co_await std::move(sending);
    line.ms = reply.ms;

    if (!reply.status) {
        line.answer = QStringLiteral("no answer (") + reply.error + QLatin1Char(')');
        RequestLog::writeLog(runtime, line);
        throw TransportError(reply.error.toStdString());
    }
    const int status = *reply.status;
    if (status == 200) {
        Response response;
        try {
            response = decodeResponse(reply.body);
        } catch (const std::exception&) {
            // The request went out all the same; the log shows every request as sent.
            line.answer = QStringLiteral("unreadable answer");
            RequestLog::writeLog(runtime, line);
            throw;
        }
        line.inputTokens = response.inputTokens;
        line.outputTokens = response.outputTokens;
        if (response.text.isEmpty()) {
            line.answer = QStringLiteral("empty answer");
            RequestLog::writeLog(runtime, line);
            throw Failure::empty();
        }
        line.answer = response.text;
        RequestLog::writeLog(runtime, line);
        co_return response.text;
    }
    if (status == 401 && hosted && links.account.handleUnauthorized)
        co_await links.account.handleUnauthorized();
    debugLog(runtime, QStringLiteral("claude ") + QString::number(status) + QStringLiteral(": ")
                          + firstCharacters(utf8(reply.body).value_or(QString()), 300));
    line.answer = QStringLiteral("error ") + QString::number(status);
    RequestLog::writeLog(runtime, line);
    throw Failure::badResponse(status);
}

namespace {

const QString kModelKeyService = QStringLiteral("anthropic");
const QString kModelKeyAccount = QStringLiteral("tolm");

std::optional<QString> environmentKey(const Environment& env)
{
    if (const auto key = env.value(QStringLiteral("ANTHROPIC_API_KEY")); key && !key->isEmpty())
        return key;
    return std::nullopt;
}

std::optional<QString> keyOf(const std::optional<QByteArray>& data)
{
    if (!data)
        return std::nullopt;
    const auto text = utf8(*data);
    if (!text)
        return std::nullopt;
    return text->trimmed();
}

} // namespace

std::optional<QString> storedModelKey(const Environment& env, SecretStore* secrets)
{
    if (auto key = environmentKey(env))
        return key;
    if (!secrets)
        return std::nullopt;
    return keyOf(secrets->read(kModelKeyService, kModelKeyAccount));
}

QCoro::Task<std::optional<QString>> storedModelKey(Runtime& runtime, std::shared_ptr<Keyring> keyring)
{
    if (auto key = environmentKey(runtime.env()))
        co_return key;
    if (!keyring)
        co_return std::nullopt;
    auto asking = keyring->lookup(kModelKeyService, kModelKeyAccount);
    const SecretStore::Reading reading = co_await std::move(asking);
    // Why the key could not be read is written once, and again only when it changes (a
    // keychain that stays locked is met at every question).
    const QString why = reading.lookup == SecretStore::Lookup::unreadable
                            ? keychainProblem(reading.locked, reading.error)
                            : QString();
    if (keyring->newProblem(QStringLiteral("model key"), why))
        debugLog(runtime, QStringLiteral("claude: the keychain could not be read: ") + why);
    if (reading.lookup == SecretStore::Lookup::unreadable)
        co_return std::nullopt;
    if (reading.lookup != SecretStore::Lookup::found)
        co_return std::nullopt;
    co_return keyOf(reading.secret);
}

} // namespace vesk
