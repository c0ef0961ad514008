#pragma once

// A loopback stand-in of the hosted backend (auth service, the "profiles" and "macs"
// tables with per-user row access, the "sign_out_mac" procedure, the "sort" and
// "delete-account" functions) and of the model provider's "/v1/messages". It speaks
// plain HTTP on 127.0.0.1 and runs on its own threads; tests start it in-process.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace vesk::standin {

class BackendStandin {
public:
    BackendStandin();
    ~BackendStandin();
    BackendStandin(const BackendStandin&) = delete;
    BackendStandin& operator=(const BackendStandin&) = delete;

    // Binds a free port on 127.0.0.1 (or the given one) and serves until stop().
    void start(int port = 0);
    // Stops serving; later requests find nobody listening.
    void stop();
    int port() const { return m_port; }
    std::string baseAddress() const;

    static constexpr const char* kPublishableKey = "sb_publishable_standin_0123456789abcdefghijklm";
    static constexpr const char* kModelKey = "model-key-standin";

    // The server's clock in seconds since 1970; the wall clock until a test sets it.
    void setNow(int64_t seconds);
    // Lifetime of new access tokens (3600 by default).
    void setTokenLifetime(int seconds);

    // A scripted answer that replaces the real one for the next `times` matching requests.
    struct Fault {
        std::string method;   // empty: any method
        std::string path;     // the request path without its query; must match exactly
        int status = 500;
        std::string body;     // sent as it is, malformed or not
        int delayMs = 0;      // the server waits this long before answering
        int times = 1;
        // Further headers of the answer, such as "Location" for a redirect.
        std::vector<std::pair<std::string, std::string>> headers = {};
        // When set, the answer announces the whole body's length but sends only this
        // many bytes of it, then drops the connection.
        std::optional<size_t> cutAfter = std::nullopt;
    };
    void addFault(Fault fault);
    void clearFaults();

    struct Recorded {
        std::string method;
        std::string path;   // without the query
        std::string target; // path and query as sent
        std::map<std::string, std::string> params;   // decoded query items
        std::multimap<std::string, std::string> headers; // names in lower case
        std::string body;
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const;
    };
    std::vector<Recorded> requests() const;
    // The requests with that method and path (without query).
    std::vector<Recorded> requests(const std::string& method, const std::string& path) const;
    void clearRequests();

    // Auth data.
    struct Tokens {
        std::string accessToken;
        std::string refreshToken;
        std::string userId;
        std::string sessionId;
        int64_t expiresAt = 0;
    };
    // Makes the user when needed and a fresh session for it, as a sign-in would.
    Tokens signIn(const std::string& email);
    std::optional<std::string> userId(const std::string& email) const;
    std::optional<std::string> emailOf(const std::string& userId) const;
    // The last code mailed to the address (sign-in, deletion or e-mail change).
    std::optional<std::string> lastCode(const std::string& email) const;
    // Called with the address and the code each time a code is mailed (on a server
    // thread), for a stand-in that runs as its own program.
    void setCodeListener(std::function<void(const std::string& email, const std::string& code)> listener);
    // Every mailed code expires now.
    void expireCodes();
    // Every access token issued so far stops being accepted.
    void expireAccessTokens();
    // The refresh tokens of the user's sessions stop working (as after a global sign-out).
    void revokeSessions(const std::string& userId);
    bool sessionRevoked(const std::string& sessionId) const;
    // The account that a GitHub sign-in signs in to.
    void setGitHubEmail(const std::string& email);
    // GET of the authorize address (path and query): where the browser would be sent back to.
    std::optional<std::string> authorizeRedirect(const std::string& pathAndQuery);
    // Whether the e-mail change confirmation answers with a token response (true) or
    // with the user object alone.
    void setEmailChangeAnswersWithSession(bool withSession);

    // Tables.
    struct MacRow {
        std::string userId;
        std::string macId;
        std::string name;
        int64_t firstSeen = 0;
        int64_t lastSeen = 0;
        std::optional<std::string> sessionId;
    };
    std::vector<MacRow> macRows() const;
    void putMacRow(const MacRow& row);
    void removeMacRow(const std::string& userId, const std::string& macId);
    struct ProfileRow {
        std::optional<std::string> name;
        std::optional<std::string> callMe;
        std::optional<std::string> workKind;
    };
    std::optional<ProfileRow> profile(const std::string& userId) const;
    void setProfile(const std::string& userId, const ProfileRow& row);
    // Removes the user with its profile, Macs and sessions (access tokens already issued
    // stay valid until they expire, as signed tokens do).
    void deleteUser(const std::string& userId);

    // The answers of the AI routes (status and body); the default is a one-word answer.
    void setSortAnswer(int status, const std::string& body);
    void setMessagesAnswer(int status, const std::string& body);

private:
    struct State;
    void handle(const httplib::Request& req, httplib::Response& res);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::unique_ptr<State> m_state;
};

} // namespace vesk::standin
