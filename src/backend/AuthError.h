#pragma once

#include <QByteArray>
#include <QString>

namespace vesk {

// The error of every account operation, and what the account views show.
struct AuthError {
    enum class Kind {
        server,             // anything no other case names; `key` says which
        notConfigured,      // no backend in this build, or an address that cannot be formed
        offline,            // no HTTP answer at all
        wrongOrExpiredCode, // a code refused as wrong, invalid or expired
        tooManyTries,       // the backend is rate-limiting
        signedOut,          // the access token was refused, or the session cannot be refreshed
        accountGone,        // the account no longer exists
        cancelled,          // the user left the browser sign-in
    };

    Kind kind = Kind::server;
    QString key; // only for `server`

    static AuthError server(const QString& key) { return {Kind::server, key}; }
    static AuthError of(Kind kind) { return {kind, {}}; }

    // Two `server` errors are equal when their keys are; other cases equal only themselves.
    bool operator==(const AuthError& other) const
    {
        return kind == other.kind && (kind != Kind::server || key == other.key);
    }

    // The case name, and for `server` the key in double quotes in parentheses.
    QString description() const;

    // The one mapping from a failed answer to an error; the first rule that holds wins.
    static AuthError errorFor(int status, const QByteArray& body);
};

const char* caseName(AuthError::Kind kind);

} // namespace vesk
