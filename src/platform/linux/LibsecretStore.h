#pragma once

#include "platform/SecretStore.h"

#include <QString>

#include <memory>

namespace vesk {

// The Secret Service (GNOME Keyring, KWallet) through libsecret's synchronous calls.
// Items are found by their "service" and "account" attributes alone. Its calls are
// safe from any thread; they run one at a time. A locked item that could not be
// unlocked reads as unreadable, and is not removed, never as no item.
//
// The store keeps a connection of its own to the service (not libsecret's shared one,
// which keeps the secret session it opened for as long as the process runs): a call
// that failed drops it, and so does a service that another process took over since
// (a keyring that was restarted), so the next call opens a new one.
class LibsecretStore final : public SecretStore {
public:
    LibsecretStore();
    ~LibsecretStore() override;
    LibsecretStore(const LibsecretStore&) = delete;
    LibsecretStore& operator=(const LibsecretStore&) = delete;

    std::optional<QByteArray> read(const QString& service, const QString& account) override;
    Reading lookup(const QString& service, const QString& account) override;
    // A locked collection asks the desktop to unlock it, and the call waits for the
    // user's answer; a keyring that does not answer keeps it waiting for D-Bus's time-out.
    bool callsMayWait() const override { return true; }
    bool write(const QString& service, const QString& account, const QByteArray& secret) override;
    bool remove(const QString& service, const QString& account) override;

    // With `Prompt::never` nothing is unlocked: a locked item reads as locked, and a
    // write into a locked collection is not made.
    Reading fetch(const QString& service, const QString& account, Prompt prompt) override;
    Change store(const QString& service, const QString& account, const QByteArray& secret, Prompt prompt) override;
    Change erase(const QString& service, const QString& account, Prompt prompt) override;

    // Whether a Secret Service answers on the session bus.
    static bool isAvailable();

private:
    struct Connection;
    class Call;

    // Shared with each call under way: a store that goes while a call still waits on the
    // service (at the end of the run) leaves the connection to that call, which may never
    // come back, instead of waiting for it.
    std::shared_ptr<Connection> m_connection;
};

} // namespace vesk
