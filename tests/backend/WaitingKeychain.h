#pragma once

#include "platform/SecretStore.h"
#include "platform/fake/MemorySecretStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vesk::test {

// A keychain whose reads (and, when asked, writes and removals) wait until the test
// answers them, as a locked keyring waits for its unlock prompt, or one that never
// answers. A call made on the thread that made it (the test's main thread) is a fault
// of the code under test: it fails at once instead of waiting for an answer that the
// waiting main thread could never give. No call waits longer than a bound.
struct WaitingKeychain final : SecretStore {
    MemorySecretStore& items;
    bool holdWrites = false;
    // Every read is refused at once with these words, without waiting for the test.
    std::optional<QString> refuseReads;
    std::mutex lock;
    std::condition_variable wake;
    // A read's answer: found or none from the items, unreadable (refused), or locked (its
    // unlock prompt dismissed).
    enum class Answer { found, none, unreadable, locked };
    std::deque<Answer> answers;
    std::deque<bool> writeAnswers;
    std::atomic<int> asked{0};
    std::atomic<int> answered{0};
    std::atomic<int> writesAsked{0};
    std::atomic<int> writesAnswered{0};
    // Whether each call, in order, was allowed to ask the user to unlock.
    std::vector<Prompt> prompts;
    const std::thread::id mainThread = std::this_thread::get_id();
    static constexpr auto kBound = std::chrono::seconds(20);

    explicit WaitingKeychain(MemorySecretStore& items)
        : items(items)
    {
    }
    ~WaitingKeychain() override
    {
        // Calls still waiting end before the keychain goes.
        answer(Lookup::unreadable);
        answerWrite(false);
        while (answered < asked || writesAnswered < writesAsked)
            std::this_thread::yield();
    }
    bool callsMayWait() const override { return true; }

    std::optional<QByteArray> read(const QString& service, const QString& account) override
    {
        if (onMainThread("read"))
            return std::nullopt;
        return items.read(service, account);
    }
    Reading lookup(const QString& service, const QString& account) override
    {
        if (onMainThread("read"))
            return Reading::unreadable();
        ++asked;
        if (refuseReads) {
            ++answered;
            return Reading::unreadable(*refuseReads);
        }
        Answer how = Answer::unreadable;
        {
            std::unique_lock<std::mutex> held(lock);
            if (wake.wait_for(held, kBound, [this] { return !answers.empty(); })) {
                how = answers.front();
                answers.pop_front();
            } else {
                ADD_FAILURE() << "a keychain read waited for an answer the test never gave";
            }
        }
        Reading reading;
        switch (how) {
        case Answer::unreadable: reading = Reading::unreadable(); break;
        case Answer::locked: reading = Reading::stillLocked(); break;
        case Answer::found:
        case Answer::none: reading = SecretStore::lookup(service, account); break;
        }
        ++answered;
        return reading;
    }
    Reading fetch(const QString& service, const QString& account, Prompt prompt) override
    {
        note(prompt);
        return lookup(service, account);
    }
    bool write(const QString& service, const QString& account, const QByteArray& secret) override
    {
        if (onMainThread("write"))
            return false;
        if (!holdWrites)
            return items.write(service, account, secret);
        return heldWrite([&] { return items.write(service, account, secret); });
    }
    bool remove(const QString& service, const QString& account) override
    {
        if (onMainThread("removal"))
            return false;
        if (!holdWrites)
            return items.remove(service, account);
        return heldWrite([&] { return items.remove(service, account); });
    }
    Change store(const QString& service, const QString& account, const QByteArray& secret, Prompt prompt) override
    {
        note(prompt);
        return SecretStore::store(service, account, secret, prompt);
    }
    Change erase(const QString& service, const QString& account, Prompt prompt) override
    {
        note(prompt);
        return SecretStore::erase(service, account, prompt);
    }

    void answer(Lookup how)
    {
        answer(how == Lookup::found ? Answer::found : how == Lookup::none ? Answer::none : Answer::unreadable);
    }
    void answer(Answer how)
    {
        {
            std::lock_guard<std::mutex> held(lock);
            answers.push_back(how);
        }
        wake.notify_all();
    }
    // Lets the next held write or removal go through (true) or be refused (false).
    void answerWrite(bool done)
    {
        {
            std::lock_guard<std::mutex> held(lock);
            writeAnswers.push_back(done);
        }
        wake.notify_all();
    }
    std::vector<Prompt> promptsSoFar()
    {
        std::lock_guard<std::mutex> held(lock);
        return prompts;
    }

private:
    void note(Prompt prompt)
    {
        std::lock_guard<std::mutex> held(lock);
        prompts.push_back(prompt);
    }
    bool onMainThread(const char* what)
    {
        if (std::this_thread::get_id() != mainThread)
            return false;
        ADD_FAILURE() << "a keychain " << what << " was made on the main thread";
        return true;
    }
    template <typename Call>
    bool heldWrite(Call call)
    {
        ++writesAsked;
        bool done = false;
        {
            std::unique_lock<std::mutex> held(lock);
            if (wake.wait_for(held, kBound, [this] { return !writeAnswers.empty(); })) {
                done = writeAnswers.front();
                writeAnswers.pop_front();
            } else {
                ADD_FAILURE() << "a keychain write waited for an answer the test never gave";
            }
        }
        const bool result = done && call();
        ++writesAnswered;
        return result;
    }
};

} // namespace vesk::test
