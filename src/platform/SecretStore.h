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
    };
    virtual Reading lookup(const QString& service, const QString& account)
    {
        const auto secret = read(service, account);
        return secret ? Reading{Lookup::found, *secret} : Reading{};
    }
    // Whether a call may wait on the user or on a service that does not answer (a
    // locked keyring's unlock prompt): such a store is called away from the main thread,
    // from a thread that may outlive its caller, so it lives as long as the process.
    virtual bool callsMayWait() const { return false; }
};

} // namespace vesk
