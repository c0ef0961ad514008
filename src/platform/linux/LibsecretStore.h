#pragma once

#include "platform/SecretStore.h"

namespace vesk {

// The Secret Service (GNOME Keyring, KWallet) through libsecret's synchronous calls.
// Items are found by their "service" and "account" attributes alone.
class LibsecretStore final : public SecretStore {
public:
    std::optional<QByteArray> read(const QString& service, const QString& account) override;
    bool write(const QString& service, const QString& account, const QByteArray& secret) override;
    bool remove(const QString& service, const QString& account) override;

    // Whether a Secret Service answers on the session bus.
    static bool isAvailable();
};

} // namespace vesk
