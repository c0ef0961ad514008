#pragma once

#include "platform/SecretStore.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QCoroTask>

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
class Keyring final {
public:
    explicit Keyring(SecretStore& store);
    ~Keyring();
    Keyring(const Keyring&) = delete;
    Keyring& operator=(const Keyring&) = delete;

    // Whether the calls go to the worker (the store's calls may wait).
    bool waits() const { return m_waits; }

    void lookup(const QString& service, const QString& account, QObject* context,
                std::function<void(SecretStore::Reading)> done);
    // True when stored; false when the keychain refused or could not be reached.
    void write(const QString& service, const QString& account, const QByteArray& secret, QObject* context,
               std::function<void(bool)> done);
    // True when the keychain holds no such secret afterwards.
    void remove(const QString& service, const QString& account, QObject* context, std::function<void(bool)> done);

    // The lookup, awaited; a keychain that goes before it answers reads as unreadable.
    QCoro::Task<SecretStore::Reading> lookup(QString service, QString account);

    // Calls asked and not answered yet (on the main thread).
    int pending() const { return *m_pending; }

private:
    struct Worker;
    // Runs `call` on the worker and hands its result to `done` on the main thread.
    template <typename T>
    void ask(std::function<T()> call, QObject* context, std::function<void(T)> done);

    class Answer;
    SecretStore& m_store;
    bool m_waits = false;
    std::shared_ptr<Worker> m_worker;
    std::thread m_thread;
    // Receives the worker's answers on the main thread.
    std::unique_ptr<QObject> m_relay;
    std::shared_ptr<int> m_pending = std::make_shared<int>(0);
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
