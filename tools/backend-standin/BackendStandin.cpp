#include "BackendStandin.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QString>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <set>
#include <stdexcept>

namespace vesk::standin {

using Json = nlohmann::ordered_json;

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string base64Url(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

std::string s256(const std::string& verifier)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256);
    return base64Url(digest.toStdString());
}

// The backend writes timestamps with microseconds and a numeric offset.
std::string timestamp(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
               .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
               .toStdString()
           + ".123456+00:00";
}

std::optional<int64_t> parseTimestamp(const std::string& text)
{
    QDateTime d = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!d.isValid())
        return std::nullopt;
    return d.toSecsSinceEpoch();
}

} // namespace

struct BackendStandin::State {
    struct User {
        std::string id;
        std::string email;
    };
    struct Session {
        std::string userId;
        bool revoked = false;
    };
    struct Access {
        std::string sessionId;
        int64_t exp = 0;
    };
    struct Code {
        std::string code;
        int64_t expires = 0;
        std::string kind;   // "email" or "email_change"
        std::string userId; // for an e-mail change
    };
    struct Flow {
        std::string challenge;
        bool used = false;
    };

    std::optional<int64_t> now;
    int tokenLifetime = 3600;
    int counter = 0;
    std::vector<Fault> faults;
    std::vector<Recorded> log;
    std::map<std::string, User> users; // by id
    std::map<std::string, Session> sessions;
    std::map<std::string, Access> access;
    std::map<std::string, std::string> refresh; // refresh token -> session id
    std::map<std::string, Code> codes;          // by e-mail address
    std::map<std::string, Flow> flows;          // by auth code
    std::map<std::string, ProfileRow> profiles; // by user id
    std::vector<MacRow> macs;
    std::string githubEmail = "octo@example.com";
    std::function<void(const std::string&, const std::string&)> codeListener;
    bool emailChangeWithSession = true;
    int sortStatus = 200;
    std::string sortBody;
    int messagesStatus = 200;
    std::string messagesBody;

    int64_t clock() const
    {
        return now ? *now : std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    }
    std::string next(const char* prefix) { return prefix + std::to_string(++counter); }

    User* userByEmail(const std::string& email)
    {
        for (auto& [id, u] : users)
            if (u.email == email)
                return &u;
        return nullptr;
    }
    User& makeUser(const std::string& email)
    {
        if (User* u = userByEmail(email))
            return *u;
        // Ids shaped like the backend's UUIDs, and unique.
        char id[40];
        std::snprintf(id, sizeof id, "0000%04x-5a1e-4c2b-9d3f-%012x", counter + 1, counter + 1);
        ++counter;
        User& u = users[id];
        u.id = id;
        u.email = email;
        profiles[id] = ProfileRow{};
        return u;
    }
    Tokens issue(const std::string& userId, std::optional<std::string> sessionId = std::nullopt)
    {
        Tokens t;
        t.userId = userId;
        t.sessionId = sessionId ? *sessionId : next("sess-");
        sessions[t.sessionId].userId = userId;
        const Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
        t.expiresAt = clock() + tokenLifetime;
        const Json claims = {{"sub", userId}, {"session_id", t.sessionId}, {"exp", t.expiresAt}, {"n", ++counter}};
        t.accessToken = base64Url(header.dump()) + "." + base64Url(claims.dump()) + "." + base64Url(next("sig-"));
        t.refreshToken = next("rt-");
        access[t.accessToken] = {t.sessionId, t.expiresAt};
        refresh[t.refreshToken] = t.sessionId;
        return t;
    }
    Json tokenResponse(const Tokens& t)
    {
        Json user = {{"id", t.userId}, {"aud", "authenticated"}, {"email", users[t.userId].email}};
        return {{"access_token", t.accessToken}, {"token_type", "bearer"}, {"expires_in", tokenLifetime},
                {"expires_at", t.expiresAt},     {"refresh_token", t.refreshToken}, {"user", user}};
    }
    std::string mailCode(const std::string& email, const std::string& kind, const std::string& userId = {})
    {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", (++counter * 7919) % 1000000);
        codes[email] = {code, clock() + 3600, kind, userId};
        if (codeListener)
            codeListener(email, code);
        return code;
    }
};

std::string BackendStandin::Recorded::header(const std::string& name) const
{
    const auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

bool BackendStandin::Recorded::hasHeader(const std::string& name) const { return headers.count(lower(name)) > 0; }

BackendStandin::BackendStandin()
    : m_state(std::make_unique<State>())
{
    m_state->sortBody = R"({"content":[{"type":"text","text":"none"}],"usage":{"input_tokens":12,"output_tokens":1}})";
    m_state->messagesBody = m_state->sortBody;
}

BackendStandin::~BackendStandin() { stop(); }

void BackendStandin::start(int port)
{
    if (m_server)
        return;
    m_server = std::make_unique<httplib::Server>();
    // One request per connection: stopping then never waits for an idle keep-alive
    // connection to time out.
    m_server->set_keep_alive_max_count(1);
    const auto h = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    m_server->Get(".*", h);
    m_server->Post(".*", h);
    m_server->Put(".*", h);
    m_server->Patch(".*", h);
    m_server->Delete(".*", h);
    if (port > 0)
        m_port = m_server->bind_to_port("127.0.0.1", port) ? port : -1;
    else
        m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("the stand-in could not bind a port");
    // The socket listens from here on; connections wait in its queue until the thread serves.
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    // stop() only ends a server that already runs; wait for that, so that a quick
    // start and stop never leaves the thread serving forever.
    while (!m_server->is_running())
        std::this_thread::yield();
}

void BackendStandin::stop()
{
    if (!m_server)
        return;
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
}

std::string BackendStandin::baseAddress() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void BackendStandin::setNow(int64_t seconds)
{
    std::lock_guard lock(m_mutex);
    m_state->now = seconds;
}

void BackendStandin::setTokenLifetime(int seconds)
{
    std::lock_guard lock(m_mutex);
    m_state->tokenLifetime = seconds;
}

void BackendStandin::addFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_state->faults.push_back(std::move(fault));
}

void BackendStandin::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_state->faults.clear();
}

std::vector<BackendStandin::Recorded> BackendStandin::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_state->log;
}

std::vector<BackendStandin::Recorded> BackendStandin::requests(const std::string& method, const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Recorded> out;
    for (const auto& r : m_state->log)
        if (r.method == method && r.path == path)
            out.push_back(r);
    return out;
}

void BackendStandin::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_state->log.clear();
}

BackendStandin::Tokens BackendStandin::signIn(const std::string& email)
{
    std::lock_guard lock(m_mutex);
    return m_state->issue(m_state->makeUser(email).id);
}

std::optional<std::string> BackendStandin::userId(const std::string& email) const
{
    std::lock_guard lock(m_mutex);
    if (auto* u = m_state->userByEmail(email))
        return u->id;
    return std::nullopt;
}

std::optional<std::string> BackendStandin::emailOf(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_state->users.find(userId);
    if (it == m_state->users.end())
        return std::nullopt;
    return it->second.email;
}

void BackendStandin::setCodeListener(std::function<void(const std::string&, const std::string&)> listener)
{
    std::lock_guard lock(m_mutex);
    m_state->codeListener = std::move(listener);
}

std::optional<std::string> BackendStandin::lastCode(const std::string& email) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_state->codes.find(email);
    if (it == m_state->codes.end())
        return std::nullopt;
    return it->second.code;
}

void BackendStandin::expireCodes()
{
    std::lock_guard lock(m_mutex);
    for (auto& [email, code] : m_state->codes)
        code.expires = m_state->clock() - 1;
}

void BackendStandin::expireAccessTokens()
{
    std::lock_guard lock(m_mutex);
    for (auto& [token, a] : m_state->access)
        a.exp = m_state->clock() - 1;
}

void BackendStandin::revokeSessions(const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    for (auto& [id, s] : m_state->sessions)
        if (s.userId == userId)
            s.revoked = true;
}

bool BackendStandin::sessionRevoked(const std::string& sessionId) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_state->sessions.find(sessionId);
    return it == m_state->sessions.end() || it->second.revoked;
}

void BackendStandin::setGitHubEmail(const std::string& email)
{
    std::lock_guard lock(m_mutex);
    m_state->githubEmail = email;
}

std::optional<std::string> BackendStandin::authorizeRedirect(const std::string& pathAndQuery)
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_follow_location(false);
    const auto res = client.Get(pathAndQuery);
    if (!res || res->status != 302 || !res->has_header("Location"))
        return std::nullopt;
    return res->get_header_value("Location");
}

void BackendStandin::setEmailChangeAnswersWithSession(bool withSession)
{
    std::lock_guard lock(m_mutex);
    m_state->emailChangeWithSession = withSession;
}

std::vector<BackendStandin::MacRow> BackendStandin::macRows() const
{
    std::lock_guard lock(m_mutex);
    return m_state->macs;
}

void BackendStandin::putMacRow(const MacRow& row)
{
    std::lock_guard lock(m_mutex);
    for (auto& r : m_state->macs)
        if (r.userId == row.userId && r.macId == row.macId) {
            r = row;
            return;
        }
    m_state->macs.push_back(row);
}

void BackendStandin::removeMacRow(const std::string& userId, const std::string& macId)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_state->macs, [&](const MacRow& r) { return r.userId == userId && r.macId == macId; });
}

std::optional<BackendStandin::ProfileRow> BackendStandin::profile(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_state->profiles.find(userId);
    if (it == m_state->profiles.end())
        return std::nullopt;
    return it->second;
}

void BackendStandin::setProfile(const std::string& userId, const ProfileRow& row)
{
    std::lock_guard lock(m_mutex);
    m_state->profiles[userId] = row;
}

void BackendStandin::deleteUser(const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    m_state->users.erase(userId);
    m_state->profiles.erase(userId);
    std::erase_if(m_state->macs, [&](const MacRow& r) { return r.userId == userId; });
    for (auto& [id, s] : m_state->sessions)
        if (s.userId == userId)
            s.revoked = true;
}

void BackendStandin::setSortAnswer(int status, const std::string& body)
{
    std::lock_guard lock(m_mutex);
    m_state->sortStatus = status;
    m_state->sortBody = body;
}

void BackendStandin::setMessagesAnswer(int status, const std::string& body)
{
    std::lock_guard lock(m_mutex);
    m_state->messagesStatus = status;
    m_state->messagesBody = body;
}

namespace {

void reply(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void replyError(httplib::Response& res, int status, const std::string& code, const std::string& msg)
{
    reply(res, status, Json{{"code", status}, {"error_code", code}, {"msg", msg}});
}

void replyRest(httplib::Response& res, int status, const std::string& code, const std::string& message)
{
    reply(res, status, Json{{"code", code}, {"details", nullptr}, {"hint", nullptr}, {"message", message}});
}

std::optional<Json> jsonBody(const httplib::Request& req)
{
    Json j = Json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    return j;
}

std::string text(const Json& j, const char* key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The "eq." filters of a REST query, by column.
std::map<std::string, std::string> filters(const httplib::Request& req, std::string& bad)
{
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : req.params) {
        if (key == "select" || key == "order" || key == "on_conflict")
            continue;
        if (value.rfind("eq.", 0) != 0) {
            bad = key;
            continue;
        }
        out[key] = value.substr(3);
    }
    return out;
}

Json optionalText(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

} // namespace

void BackendStandin::handle(const httplib::Request& req, httplib::Response& res)
{
    std::optional<Fault> fault;
    {
        std::lock_guard lock(m_mutex);
        Recorded r;
        r.method = req.method;
        r.path = req.path;
        r.target = req.target;
        for (const auto& [k, v] : req.params)
            r.params.emplace(k, v);
        for (const auto& [k, v] : req.headers)
            r.headers.emplace(lower(k), v);
        r.body = req.body;
        m_state->log.push_back(std::move(r));
        for (auto it = m_state->faults.begin(); it != m_state->faults.end(); ++it) {
            if ((it->method.empty() || it->method == req.method) && it->path == req.path) {
                fault = *it;
                if (--it->times <= 0)
                    m_state->faults.erase(it);
                break;
            }
        }
    }
    if (fault) {
        if (fault->delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        res.status = fault->status;
        for (const auto& [name, value] : fault->headers)
            res.set_header(name.c_str(), value);
        if (fault->cutAfter && *fault->cutAfter < fault->body.size()) {
            // The length of the whole body goes out in the headers, then only its first
            // bytes; a provider that gives up makes the server close the connection.
            const std::string body = fault->body;
            const size_t cut = *fault->cutAfter;
            res.set_content_provider(body.size(), "application/json",
                                     [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                                         if (offset >= cut)
                                             return false;
                                         sink.write(body.data() + offset, std::min(length, cut - offset));
                                         return true;
                                     });
            return;
        }
        res.set_content(fault->body, "application/json");
        return;
    }

    std::lock_guard lock(m_mutex);
    State& st = *m_state;
    const std::string& path = req.path;
    const std::string& method = req.method;

    // The model provider's Messages API: its own key, no backend key.
    if (path == "/v1/messages") {
        if (method != "POST")
            return replyError(res, 405, "method_not_allowed", "method not allowed");
        if (req.get_header_value("x-api-key") != kModelKey)
            return reply(res, 401, Json{{"type", "error"}, {"error", {{"type", "authentication_error"}, {"message", "invalid x-api-key"}}}});
        if (req.get_header_value("anthropic-version").empty())
            return reply(res, 400, Json{{"type", "error"}, {"error", {{"type", "invalid_request_error"}, {"message", "anthropic-version header is required"}}}});
        res.status = st.messagesStatus;
        res.set_content(st.messagesBody, "application/json");
        return;
    }

    // The authorize page is opened by a browser, which sends no key.
    if (method == "GET" && path == "/auth/v1/authorize") {
        const std::string provider = req.get_param_value("provider");
        const std::string redirect = req.get_param_value("redirect_to");
        const std::string challenge = req.get_param_value("code_challenge");
        const std::string how = req.get_param_value("code_challenge_method");
        if (provider != "github" || redirect.empty() || challenge.empty() || lower(how) != "s256")
            return replyError(res, 400, "validation_failed", "bad authorize request");
        const std::string code = st.next("ghcode-");
        st.flows[code] = {challenge, false};
        st.makeUser(st.githubEmail);
        res.status = 302;
        res.set_header("Location", redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + "code=" + code);
        return;
    }

    if (req.get_header_value("apikey") != kPublishableKey)
        return reply(res, 401, Json{{"message", "No API key found in request"}});

    // The user of a bearer token, or nothing when it is missing, unknown or expired.
    std::string tokenError;
    const auto bearer = [&]() -> std::optional<std::string> {
        const std::string header = req.get_header_value("Authorization");
        if (header.rfind("Bearer ", 0) != 0) {
            tokenError = "missing authorization header";
            return std::nullopt;
        }
        const auto it = st.access.find(header.substr(7));
        if (it == st.access.end()) {
            tokenError = "invalid JWT: unable to parse or verify signature";
            return std::nullopt;
        }
        if (it->second.exp <= st.clock()) {
            tokenError = "JWT expired";
            return std::nullopt;
        }
        return st.sessions[it->second.sessionId].userId;
    };
    const auto sessionOfToken = [&]() -> std::string {
        const auto it = st.access.find(req.get_header_value("Authorization").substr(7));
        return it == st.access.end() ? std::string() : it->second.sessionId;
    };

    const auto body = jsonBody(req);

    // Auth service.
    if (method == "POST" && path == "/auth/v1/otp") {
        if (!body || text(*body, "email").empty())
            return replyError(res, 400, "validation_failed", "An email address is required");
        const std::string email = text(*body, "email");
        const auto create = body->find("create_user");
        if (!st.userByEmail(email) && !(create != body->end() && create->is_boolean() && create->get<bool>()))
            return replyError(res, 422, "otp_disabled", "Signups not allowed for otp");
        st.makeUser(email);
        st.mailCode(email, "email");
        return reply(res, 200, Json::object());
    }
    if (method == "POST" && path == "/auth/v1/verify") {
        if (!body)
            return replyError(res, 400, "validation_failed", "bad JSON");
        const std::string type = text(*body, "type");
        const std::string email = text(*body, "email");
        const std::string token = text(*body, "token");
        const auto it = st.codes.find(email);
        const bool good = it != st.codes.end() && it->second.code == token && it->second.expires > st.clock()
                          && it->second.kind == type;
        if (type == "email") {
            if (!good)
                return replyError(res, 403, "otp_expired", "Token has expired or is invalid");
            st.codes.erase(it);
            State::User* user = st.userByEmail(email);
            if (!user)
                return replyError(res, 403, "otp_expired", "Token has expired or is invalid");
            return reply(res, 200, st.tokenResponse(st.issue(user->id)));
        }
        if (type == "email_change") {
            const auto uid = bearer();
            if (!uid)
                return replyError(res, 401, "bad_jwt", tokenError);
            if (!good || it->second.userId != *uid)
                return replyError(res, 403, "otp_expired", "Token has expired or is invalid");
            st.codes.erase(it);
            st.users[*uid].email = email;
            if (st.emailChangeWithSession)
                return reply(res, 200, st.tokenResponse(st.issue(*uid, sessionOfToken())));
            return reply(res, 200, Json{{"id", *uid}, {"email", email}, {"aud", "authenticated"}});
        }
        return replyError(res, 400, "validation_failed", "unsupported verification type");
    }
    if (method == "POST" && path == "/auth/v1/token") {
        const std::string grant = req.get_param_value("grant_type");
        if (!body)
            return replyError(res, 400, "validation_failed", "bad JSON");
        if (grant == "refresh_token") {
            const auto it = st.refresh.find(text(*body, "refresh_token"));
            if (it == st.refresh.end() || st.sessions[it->second].revoked)
                return replyError(res, 400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
            const std::string sid = it->second;
            st.refresh.erase(it); // refresh tokens are used once
            return reply(res, 200, st.tokenResponse(st.issue(st.sessions[sid].userId, sid)));
        }
        if (grant == "pkce") {
            const auto it = st.flows.find(text(*body, "auth_code"));
            if (it == st.flows.end() || it->second.used)
                return replyError(res, 404, "flow_state_not_found", "invalid flow state, no valid flow state found");
            if (s256(text(*body, "code_verifier")) != it->second.challenge)
                return replyError(res, 403, "bad_code_verifier", "code challenge does not match previously saved code verifier");
            it->second.used = true;
            State::User* user = st.userByEmail(st.githubEmail);
            return reply(res, 200, st.tokenResponse(st.issue(user->id)));
        }
        return replyError(res, 400, "validation_failed", "unsupported grant_type");
    }
    if (path == "/auth/v1/user" && (method == "GET" || method == "PUT")) {
        const auto uid = bearer();
        if (!uid || !st.users.count(*uid))
            return replyError(res, 401, "bad_jwt", uid ? "User from sub claim in JWT does not exist" : tokenError);
        if (method == "PUT") {
            const std::string email = body ? text(*body, "email") : std::string();
            if (email.empty())
                return replyError(res, 400, "validation_failed", "An email address is required");
            State::User* other = st.userByEmail(email);
            if (other && other->id != *uid)
                return replyError(res, 422, "email_exists", "A user with this email address has already been registered");
            st.mailCode(email, "email_change", *uid);
        }
        return reply(res, 200, Json{{"id", *uid}, {"email", st.users[*uid].email}});
    }
    if (method == "POST" && path == "/auth/v1/logout") {
        const auto uid = bearer();
        if (!uid)
            return replyError(res, 401, "bad_jwt", tokenError);
        const std::string scope = req.has_param("scope") ? req.get_param_value("scope") : "global";
        const std::string sid = sessionOfToken();
        for (auto& [id, s] : st.sessions)
            if (s.userId == *uid && (scope == "global" || (scope == "local" && id == sid) || (scope == "others" && id != sid)))
                s.revoked = true;
        res.status = 204;
        return;
    }

    // Server functions.
    if (method == "POST" && path.rfind("/functions/v1/", 0) == 0) {
        const auto uid = bearer();
        if (!uid)
            return replyError(res, 401, "bad_jwt", tokenError);
        const std::string name = path.substr(14);
        if (name == "sort") {
            res.status = st.sortStatus;
            res.set_content(st.sortBody, "application/json");
            return;
        }
        if (name == "delete-account") {
            const std::string id = *uid;
            st.users.erase(id);
            st.profiles.erase(id);
            std::erase_if(st.macs, [&](const MacRow& r) { return r.userId == id; });
            for (auto& [sid, s] : st.sessions)
                if (s.userId == id)
                    s.revoked = true;
            return reply(res, 200, Json{{"deleted", true}});
        }
        return replyError(res, 404, "not_found", "Requested function was not found");
    }

    // REST: every row is visible only to its own user.
    if (path.rfind("/rest/v1/", 0) == 0) {
        const auto uid = bearer();
        if (!uid)
            return replyRest(res, 401, "PGRST301", tokenError);
        std::string bad;
        const auto eq = filters(req, bad);
        if (!bad.empty())
            return replyRest(res, 400, "PGRST100", "unsupported filter on " + bad);
        const std::string table = path.substr(9);
        const std::string prefer = req.get_header_value("Prefer");

        if (table == "rpc/sign_out_mac" && method == "POST") {
            const std::string mac = body ? text(*body, "mac") : std::string();
            for (const auto& row : st.macs)
                if (row.userId == *uid && row.macId == mac && row.sessionId)
                    st.sessions[*row.sessionId].revoked = true;
            std::erase_if(st.macs, [&](const MacRow& r) { return r.userId == *uid && r.macId == mac; });
            res.status = 204;
            return;
        }

        if (table == "profiles") {
            for (const auto& [col, v] : eq)
                if (col != "id")
                    return replyRest(res, 400, "42703", "column profiles." + col + " does not exist");
            const auto matches = [&](const std::string& id) {
                return id == *uid && (!eq.count("id") || eq.at("id") == id);
            };
            if (method == "GET") {
                std::vector<std::string> cols = {"id", "name", "call_me", "work_kind"};
                if (req.has_param("select")) {
                    cols.clear();
                    std::string s = req.get_param_value("select");
                    size_t start = 0;
                    while (start <= s.size()) {
                        const size_t comma = s.find(',', start);
                        cols.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                        if (comma == std::string::npos)
                            break;
                        start = comma + 1;
                    }
                }
                Json rows = Json::array();
                for (const auto& [id, p] : st.profiles) {
                    if (!matches(id))
                        continue;
                    Json row = Json::object();
                    for (const auto& c : cols) {
                        if (c == "id") row["id"] = id;
                        else if (c == "name") row["name"] = optionalText(p.name);
                        else if (c == "call_me") row["call_me"] = optionalText(p.callMe);
                        else if (c == "work_kind") row["work_kind"] = optionalText(p.workKind);
                        else return replyRest(res, 400, "42703", "column profiles." + c + " does not exist");
                    }
                    rows.push_back(row);
                }
                return reply(res, 200, rows);
            }
            if (method == "PATCH") {
                if (!body)
                    return replyRest(res, 400, "PGRST102", "Empty or invalid json");
                for (auto& [id, p] : st.profiles) {
                    if (!matches(id))
                        continue;
                    for (const auto& [k, v] : body->items()) {
                        std::optional<std::string> value = v.is_string() ? std::optional(v.get<std::string>()) : std::nullopt;
                        if (k == "name") p.name = value;
                        else if (k == "call_me") p.callMe = value;
                        else if (k == "work_kind") p.workKind = value;
                        else return replyRest(res, 400, "PGRST204", "Could not find the '" + k + "' column");
                    }
                }
                res.status = 204;
                return;
            }
        }

        if (table == "macs") {
            for (const auto& [col, v] : eq)
                if (col != "user_id" && col != "mac_id")
                    return replyRest(res, 400, "42703", "column macs." + col + " does not exist");
            const auto matches = [&](const MacRow& r) {
                return r.userId == *uid && (!eq.count("user_id") || eq.at("user_id") == r.userId)
                       && (!eq.count("mac_id") || eq.at("mac_id") == r.macId);
            };
            const auto rowJson = [](const MacRow& r) {
                return Json{{"user_id", r.userId},
                            {"mac_id", r.macId},
                            {"name", r.name},
                            {"first_seen", timestamp(r.firstSeen)},
                            {"last_seen", timestamp(r.lastSeen)},
                            {"session_id", optionalText(r.sessionId)}};
            };
            if (method == "GET") {
                std::vector<MacRow> rows;
                for (const auto& r : st.macs)
                    if (matches(r))
                        rows.push_back(r);
                if (req.get_param_value("order") == "last_seen.desc")
                    std::stable_sort(rows.begin(), rows.end(),
                                     [](const MacRow& a, const MacRow& b) { return a.lastSeen > b.lastSeen; });
                Json out = Json::array();
                for (const auto& r : rows) {
                    Json full = rowJson(r);
                    if (req.has_param("select")) {
                        Json picked = Json::object();
                        for (const char* c : {"mac_id", "name", "first_seen", "last_seen", "user_id", "session_id"})
                            if (("," + req.get_param_value("select") + ",").find(std::string(",") + c + ",") != std::string::npos)
                                picked[c] = full[c];
                        full = picked;
                    }
                    out.push_back(full);
                }
                return reply(res, 200, out);
            }
            if (method == "PATCH") {
                if (!body)
                    return replyRest(res, 400, "PGRST102", "Empty or invalid json");
                Json changed = Json::array();
                for (auto& r : st.macs) {
                    if (!matches(r))
                        continue;
                    if (body->contains("last_seen")) {
                        const auto t = parseTimestamp(text(*body, "last_seen"));
                        if (!t)
                            return replyRest(res, 400, "22007", "invalid input syntax for type timestamp");
                        r.lastSeen = *t;
                    }
                    if (body->contains("session_id"))
                        r.sessionId = (*body)["session_id"].is_string() ? std::optional((*body)["session_id"].get<std::string>()) : std::nullopt;
                    if (body->contains("name"))
                        r.name = text(*body, "name");
                    changed.push_back(rowJson(r));
                }
                if (prefer.find("return=representation") != std::string::npos)
                    return reply(res, 200, changed);
                res.status = 204;
                return;
            }
            if (method == "DELETE") {
                std::erase_if(st.macs, matches);
                res.status = 204;
                return;
            }
            if (method == "POST") {
                if (!body)
                    return replyRest(res, 400, "PGRST102", "Empty or invalid json");
                MacRow row;
                row.userId = text(*body, "user_id");
                row.macId = text(*body, "mac_id");
                row.name = text(*body, "name");
                if (row.userId != *uid)
                    return replyRest(res, 403, "42501", "new row violates row-level security policy for table \"macs\"");
                if (row.macId.empty() || row.name.empty())
                    return replyRest(res, 400, "23502", "null value in a required column");
                const auto t = parseTimestamp(text(*body, "last_seen"));
                if (!t)
                    return replyRest(res, 400, "22007", "invalid input syntax for type timestamp");
                row.lastSeen = *t;
                row.firstSeen = st.clock();
                if ((*body)["session_id"].is_string())
                    row.sessionId = (*body)["session_id"].get<std::string>();
                const bool merge = prefer.find("resolution=merge-duplicates") != std::string::npos
                                   && req.get_param_value("on_conflict") == "user_id,mac_id";
                for (auto& r : st.macs) {
                    if (r.userId == row.userId && r.macId == row.macId) {
                        if (!merge)
                            return replyRest(res, 409, "23505", "duplicate key value violates unique constraint");
                        row.firstSeen = r.firstSeen;
                        r = row;
                        res.status = 201;
                        return;
                    }
                }
                st.macs.push_back(row);
                res.status = 201;
                return;
            }
        }
        return replyRest(res, 404, "PGRST205", "Could not find the table");
    }

    replyError(res, 404, "not_found", "no such endpoint");
}

} // namespace vesk::standin
