#pragma once

#include "platform/SecretStore.h"
#include "platform/fake/MemorySecretStore.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vesk::test {

// A keychain whose reads wait until the test answers them, as a locked keyring waits
// for its unlock prompt, or one that never answers.
struct WaitingKeychain final : SecretStore {
    MemorySecretStore& items;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Lookup> answers;
    std::atomic<int> asked{0};
    std::atomic<int> answered{0};

    explicit WaitingKeychain(MemorySecretStore& items)
        : items(items)
    {
    }
    ~WaitingKeychain() override
    {
        // A read still waiting ends before the keychain goes.
        answer(Lookup::unreadable);
        while (answered < asked)
            std::this_thread::yield();
    }
    std::optional<QByteArray> read(const QString& service, const QString& account) override
    {
        return items.read(service, account);
    }
    bool write(const QString& service, const QString& account, const QByteArray& secret) override
    {
        return items.write(service, account, secret);
    }
    bool remove(const QString& service, const QString& account) override { return items.remove(service, account); }
    bool readsMayWait() const override { return true; }
    Reading lookup(const QString& service, const QString& account) override
    {
        ++asked;
        std::unique_lock<std::mutex> held(lock);
        wake.wait(held, [this] { return !answers.empty(); });
        const Lookup how = answers.front();
        answers.pop_front();
        held.unlock();
        Reading reading = how == Lookup::unreadable ? Reading{Lookup::unreadable, {}} : SecretStore::lookup(service, account);
        ++answered;
        return reading;
    }
    void answer(Lookup how)
    {
        {
            std::lock_guard<std::mutex> held(lock);
            answers.push_back(how);
        }
        wake.notify_all();
    }
};

} // namespace vesk::test
