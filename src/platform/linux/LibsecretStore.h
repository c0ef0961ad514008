#pragma once

#include "platform/SecretStore.h"

namespace vesk {

// The Secret Service (GNOME Keyring, KWallet) through libsecret's synchronous calls.
// Items are found by their "service" and "account" attributes alone. Its calls are
// safe from any thread.
class LibsecretStore final : public SecretStore {
public:
    std::optional<QByteArray> read(const QString& service, const QString& account) override;
    Reading lookup(const QString& service, const QString& account) override;
    // A locked collection asks the desktop to unlock it, and the read waits for the
    // user's answer.
    bool readsMayWait() const override { return true; }
    bool write(const QString& service, const QString& account, const QByteArray& secret) override;
    bool remove(const QString& service, const QString& account) override;

    // Whether a Secret Service answers on the session bus.
    static bool isAvailable();
};

} // namespace vesk
