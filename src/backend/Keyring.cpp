#include "backend/Keyring.h"

#include <QCoroSignal>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include <pthread.h>

namespace vesk {

// The worker's queue, shared with its thread, which may outlive the keychain.
struct Keyring::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    bool busy = false;
    // Where answers go; none once the keychain is gone.
    QObject* relay = nullptr;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !tasks.empty(); });
            if (stopping)
                return;
            auto task = std::move(tasks.front());
            tasks.pop_front();
            busy = true;
            lock.unlock();
            task();
            lock.lock();
            busy = false;
        }
    }

    // Hands `answer` to the main thread, unless the keychain is gone.
    void deliver(std::function<void()> answer)
    {
        std::lock_guard lock(mutex);
        if (relay)
            QMetaObject::invokeMethod(relay, std::move(answer), Qt::QueuedConnection);
    }
};

Keyring::Keyring(SecretStore& store)
    : m_store(store)
    , m_waits(store.callsMayWait())
{
    if (!m_waits)
        return;
    m_relay = std::make_unique<QObject>();
    m_worker = std::make_shared<Worker>();
    m_worker->relay = m_relay.get();
    m_thread = std::thread([worker = m_worker] { worker->run(); });
    pthread_setname_np(m_thread.native_handle(), "tolm.keyring");
}

Keyring::~Keyring()
{
    // Whoever awaits an answer hears that none comes.
    const auto awaited = std::exchange(m_awaited, {});
    for (const QPointer<Answer>& answer : awaited)
        if (answer)
            answer->give({SecretStore::Lookup::unreadable, {}});
    if (!m_worker)
        return;
    bool busy = false;
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->tasks.clear();
        m_worker->stopping = true;
        m_worker->relay = nullptr;
        busy = m_worker->busy;
    }
    m_worker->wake.notify_all();
    // A call still under way may never come back: the worker ends after it, alone.
    if (busy)
        m_thread.detach();
    else
        m_thread.join();
}

template <typename T>
void Keyring::ask(std::function<T()> call, QObject* context, std::function<void(T)> done)
{
    if (!m_waits) {
        T result = call();
        if (done && context)
            done(std::move(result));
        return;
    }
    ++*m_pending;
    QPointer<QObject> guard(context);
    auto answer = [guard, done = std::move(done), pending = m_pending](T result) {
        --*pending;
        if (guard && done)
            done(std::move(result));
    };
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->tasks.push_back([call = std::move(call), answer = std::move(answer), worker = m_worker.get()]() mutable {
            T result = call();
            worker->deliver([answer = std::move(answer), result = std::move(result)]() mutable {
                answer(std::move(result));
            });
        });
    }
    m_worker->wake.notify_one();
}

void Keyring::lookup(const QString& service, const QString& account, QObject* context,
                      std::function<void(SecretStore::Reading)> done)
{
    SecretStore* store = &m_store;
    ask<SecretStore::Reading>([store, service, account] { return store->lookup(service, account); }, context,
                              std::move(done));
}

void Keyring::write(const QString& service, const QString& account, const QByteArray& secret, QObject* context,
                     std::function<void(bool)> done)
{
    SecretStore* store = &m_store;
    ask<bool>([store, service, account, secret] { return store->write(service, account, secret); }, context,
              std::move(done));
}

void Keyring::remove(const QString& service, const QString& account, QObject* context,
                      std::function<void(bool)> done)
{
    SecretStore* store = &m_store;
    ask<bool>([store, service, account] { return store->remove(service, account); }, context, std::move(done));
}

QCoro::Task<SecretStore::Reading> Keyring::lookup(QString service, QString account)
{
    Answer answer;
    m_awaited.removeIf([](const QPointer<Answer>& a) { return a.isNull(); });
    m_awaited.append(&answer);
    lookup(service, account, &answer, [&answer](SecretStore::Reading reading) { answer.give(std::move(reading)); });
    if (!answer.reading)
        co_await qCoro(&answer, &Answer::arrived);
    // (The keychain may be gone by now: its list is not touched again.)
    co_return *answer.reading;
}

} // namespace vesk
