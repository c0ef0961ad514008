#pragma once

#include "platform/SecretStore.h"

namespace vesk {

// The Secret Service (GNOME Keyring, KWallet) through libsecret's synchronous calls.
// Items are found by their "service" and "account" attributes alone. Its calls are
// safe from any thread. A locked item that could not be unlocked reads as unreadable,
// and is not removed, never as no item.
class LibsecretStore final : public SecretStore {
public:
    std::optional<QByteArray> read(const QString& service, const QString& account) override;
    Reading lookup(const QString& service, const QString& account) override;
    // A locked collection asks the desktop to unlock it, and the call waits for the
    // user's answer; a keyring that does not answer keeps it waiting for D-Bus's time-out.
    bool callsMayWait() const override { return true; }
    bool write(const QString& service, const QString& account, const QByteArray& secret) override;
    bool remove(const QString& service, const QString& account) override;

    // Whether a Secret Service answers on the session bus.
    static bool isAvailable();
};

} // namespace vesk
