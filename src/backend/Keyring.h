#pragma once

#include "platform/SecretStore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace vesk {

// The keychain as the account store and the AI client call it. A store whose calls may
// wait (a locked keyring's unlock prompt, a keyring that does not answer) is called on
// one worker ("tolm.keyring"), one call at a time in the order they were asked, and
// each answer comes back on the main thread: the main thread never waits on the
// keychain. A store that never waits (the tests' memory store) answers at once.
//
// An answer is handed to `done` only while `context` lives; a keychain that goes first
// drops the answers still to come. A call may never come back: the worker is not waited
// for when the keychain goes, and the store it calls must live as long as the process.
//
// The user is asked to unlock the keychain until a call meets it locked (its unlock
// prompt dismissed, or none could be shown); from then on calls read and write only what
// is unlocked, so that nothing the program does by itself brings the prompt back, until
// the user does something that needs the keychain (`allowPrompt`) or a call finds it
// unlocked again.
class Keyring final {
public:
    explicit Keyring(SecretStore& store);
    ~Keyring();
    Keyring(const Keyring&) = delete;
    Keyring& operator=(const Keyring&) = delete;

    // Whether the calls go to the worker (the store's calls may wait).
    bool waits() const { return m_waits; }

    // Whether the next call may ask the user to unlock the keychain.
    bool mayPrompt() const { return *m_mayPrompt; }
    // The user did something that needs the keychain: the next call may ask again.
    void allowPrompt() { *m_mayPrompt = true; }

    void lookup(const QString& service, const QString& account, QObject* context,
                std::function<void(SecretStore::Reading)> done);
    // Done when stored; not when the keychain refused or could not be reached.
    void write(const QString& service, const QString& account, const QByteArray& secret, QObject* context,
               std::function<void(SecretStore::Change)> done);
    // Done when the keychain holds no such secret afterwards.
    void remove(const QString& service, const QString& account, QObject* context,
                std::function<void(SecretStore::Change)> done);

    // The lookup, awaited; a keychain that goes before it answers reads as unreadable.
    QCoro::Task<SecretStore::Reading> lookup(QString service, QString account);

    // Whether `why` is a problem not told yet for what `topic` reads: true the first time,
    // false while it comes again; an empty `why` (the read went well) forgets the last.
    bool newProblem(const QString& topic, const QString& why);

    // Calls asked and not answered yet (on the main thread).
    int pending() const { return *m_pending; }

    // At the end of the run: waits, holding up the calling thread for at most `bound`,
    // until no write or removal asked of the worker is left to run. True when none is.
    bool waitForChanges(std::chrono::milliseconds bound);
    // Hands the answers that came and were not taken yet to their callers now (once the
    // event loop no longer runs).
    void takeAnswers();

private:
    struct Worker;
    // Runs `call` on the worker with the prompt allowed now, and hands its result to
    // `done` on the main thread. A change is what `waitForChanges` waits for.
    template <typename T>
    void ask(std::function<T(SecretStore::Prompt)> call, bool change, QObject* context, std::function<void(T)> done);

    class Answer;
    SecretStore& m_store;
    bool m_waits = false;
    std::shared_ptr<Worker> m_worker;
    std::thread m_thread;
    // Receives the worker's answers on the main thread.
    std::unique_ptr<QObject> m_relay;
    std::shared_ptr<int> m_pending = std::make_shared<int>(0);
    std::shared_ptr<bool> m_mayPrompt = std::make_shared<bool>(true);
    QHash<QString, QString> m_problems;
    // The awaited lookups not answered yet, told when the keychain goes.
    QList<QPointer<Answer>> m_awaited;
};

// One awaited lookup's answer, on the main thread.
class Keyring::Answer final : public QObject {
    Q_OBJECT
public:
    std::optional<SecretStore::Reading> reading;
    void give(SecretStore::Reading r)
    {
        reading = std::move(r);
        emit arrived();
    }
signals:
    void arrived();
};

} // namespace vesk
