#pragma once

#include "backend/BackendConfig.h"
#include "backend/EphemeralNetwork.h"
#include "model/ClaudeLogLine.h"
#include "model/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

class QNetworkAccessManager;

namespace vesk {

class AccountStore;
class Environment;
class Keyring;
class Runtime;
class SecretStore;

// Sends one question to an AI model and returns its answer as trimmed, non-empty text.
// Two routes: the hosted backend's "sort" function with the signed-in session, or,
// in a build without a backend, the model provider's Messages API with the user's own
// key. Every request that leaves the machine is written to the request log.
class ClaudeClient {
public:
    using LogLine = ClaudeLogLine;

    // The client's own failures.
    class Failure : public std::exception {
    public:
        enum class Kind { badResponse, noKey, empty };
        static Failure badResponse(int status) { return Failure(Kind::badResponse, status); }
        static Failure noKey() { return Failure(Kind::noKey, 0); }
        static Failure empty() { return Failure(Kind::empty, 0); }

        Kind kind() const { return m_kind; }
        // Whether the question left this computer: a question without a key or a session
        // (noKey) was never sent, and says nothing of whether the AI can be reached.
        bool sent() const { return m_kind != Kind::noKey; }
        // The HTTP status of badResponse (0 when the answer was not HTTP).
        int status() const { return m_status; }
        // "badResponse(500)", "noKey", "empty".
        const char* what() const noexcept override { return m_text.c_str(); }

    private:
        Failure(Kind kind, int status);
        Kind m_kind;
        int m_status;
        std::string m_text;
    };

    // The HTTP session reported an error instead of an answer.
    struct TransportError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // What the hosted route needs of the signed-in account (the shell wires the account
    // store in): a valid access token, refreshed when needed, or nothing when signed out;
    // and the reaction to a refused token.
    struct Account {
        std::function<QCoro::Task<std::optional<QString>>()> validAccessToken;
        std::function<QCoro::Task<void>()> handleUnauthorized;

        // The account store's own operations; a store that is gone reads as signed out.
        static Account of(AccountStore* store);
    };

    struct Links {
        BackendConfig backend;
        Account account;
        // Where the user's model key is kept; read through `keyring`, or through a
        // keyring worker of the client's own over `secrets` when none is given.
        SecretStore* secrets = nullptr;
        std::shared_ptr<Keyring> keyring;
        // The model provider's address, without the "/v1/messages" path.
        QString messagesAddress = QString::fromLatin1(kMessagesAddress);
        // The shared HTTP session; made on first use when none is given.
        std::shared_ptr<QNetworkAccessManager> network;
        // How long a request may take before it is given up.
        int requestTimeoutMs = kRequestTimeoutMs;
    };

    static constexpr const char* kMessagesAddress = "https://api.anthropic.com";
    static constexpr const char* kApiVersion = "2023-06-01";
    static constexpr const char* kThinkingModel = "claude-sonnet-5-5";

    ClaudeClient(Runtime& runtime, Links links);

    // Whether questions go to the hosted backend (else straight to the model provider).
    bool usesBackend() const { return m_links.backend.isConfigured(); }

    // Throws Failure, TransportError, or DecodeError for an answer of status 200 that is
    // not a model answer; a body that is not a JSON object throws std::invalid_argument.
    QCoro::Task<QString> ask(QString purpose, QString system, QString user, OrderedJson body, QString model,
                             int maxTokens) const;

    // Since when the AI sort has been failing; main thread only, never stored.
    static std::optional<QDateTime> failingSince();
    // Records a failed AI sort that went out: the first failure of a run of failures is kept.
    static void noteFailure(const QDateTime& now);
    // The AI answered again.
    static void clearFailure();

    // The Messages API request body: compact.
    static QByteArray requestBody(const QString& system, const QString& user, const QString& model, int maxTokens);
    // The caller's body with "purpose" set (replacing one the caller put in): compact.
    static QByteArray hostedBody(OrderedJson body, const QString& purpose);

    // A model answer of status 200: its text blocks joined and trimmed, and its token counts.
    struct Response {
        QString text;
        qint64 inputTokens = 0;
        qint64 outputTokens = 0;
    };
    // Throws DecodeError when the bytes are not a model answer.
    static Response decodeResponse(const QByteArray& bytes);

private:
    Runtime* m_runtime;
    Links m_links;
};

// The user's model key for the direct route: "ANTHROPIC_API_KEY" when set and not empty
// (unchanged), else the keychain item service "anthropic", account "tolm" (trimmed).
std::optional<QString> storedModelKey(const Environment& env, SecretStore* secrets);
// The same, with the keychain read away from the main thread; why it could not be read
// goes to the debug log. Main thread.
QCoro::Task<std::optional<QString>> storedModelKey(Runtime& runtime, std::shared_ptr<Keyring> keyring);

} // namespace vesk
