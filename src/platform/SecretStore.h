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
};

} // namespace vesk
