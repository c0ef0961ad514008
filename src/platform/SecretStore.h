#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vesk {

// The system keychain: one secret per service and account. Fails closed: a store
// that cannot be reached reads as empty and refuses writes; nothing ever falls back
// to a plain file.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The secret, or nothing when there is none or the store cannot be read.
    virtual std::optional<QByteArray> read(const QString& service, const QString& account) = 0;
    // Stores the secret, replacing an existing one in place. False when it could not
    // be stored; an existing secret is then left as it was.
    virtual bool write(const QString& service, const QString& account, const QByteArray& secret) = 0;
    // Removes the secret; true also when there was none.
    virtual bool remove(const QString& service, const QString& account) = 0;

    // A read that tells a missing secret from a store that could not be read (locked,
    // its unlock prompt dismissed, refused, gone).
    enum class Lookup { found, none, unreadable };
    struct Reading {
        Lookup lookup = Lookup::none;
        QByteArray secret; // only when found
        // Unreadable because the keychain stays locked (its unlock prompt dismissed, none
        // could be shown, or none was to be shown).
        bool locked = false;
        // The keychain's own words when the call failed.
        QString error;

        static Reading of(QByteArray secret) { return {Lookup::found, std::move(secret), false, {}}; }
        static Reading unreadable(QString error = {}) { return {Lookup::unreadable, {}, false, std::move(error)}; }
        static Reading stillLocked() { return {Lookup::unreadable, {}, true, {}}; }
    };
    virtual Reading lookup(const QString& service, const QString& account)
    {
        const auto secret = read(service, account);
        return secret ? Reading::of(*secret) : Reading{};
    }

    // Whether a call may ask the user to unlock the keychain. One that may not reads and
    // writes only what is unlocked already, and answers `locked` for the rest.
    enum class Prompt { allowed, never };
    // What a write or a removal came to.
    struct Change {
        bool done = false;
        bool locked = false; // not done: the keychain stays locked
        QString error;       // not done: the keychain's own words
    };
    // The calls as the program's keychain worker makes them. A store without a prompt
    // of its own answers them through the calls above.
    virtual Reading fetch(const QString& service, const QString& account, Prompt) { return lookup(service, account); }
    virtual Change store(const QString& service, const QString& account, const QByteArray& secret, Prompt)
    {
        return Change{write(service, account, secret), false, {}};
    }
    virtual Change erase(const QString& service, const QString& account, Prompt)
    {
        return Change{remove(service, account), false, {}};
    }

    // Whether a call may wait on the user or on a service that does not answer (a
    // locked keyring's unlock prompt): such a store is called away from the main thread,
    // from a thread that may outlive its caller, so it lives as long as the process.
    virtual bool callsMayWait() const { return false; }
};

// Why a keychain call came to nothing, for the debug log: the keychain's own words, else
// that it stays locked, else that it refused.
inline QString keychainProblem(bool locked, const QString& error)
{
    if (!error.isEmpty())
        return error;
    return locked ? QStringLiteral("it is locked") : QStringLiteral("it refused");
}

} // namespace vesk
