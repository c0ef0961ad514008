#include "backend/Keyring.h"

#include <QCoreApplication>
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
    bool stopping = false;
    bool busy = false;
    // Writes and removals queued or under way.
    int changesLeft = 0;
    std::condition_variable changed;
    // Where answers go; none once the keychain is gone.
    QObject* relay = nullptr;

    struct Task {
        std::function<void()> run;
        bool change = false;
    };
    std::deque<Task> queue;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            Task task = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            task.run();
            lock.lock();
            busy = false;
            if (task.change && --changesLeft == 0)
                changed.notify_all();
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
            answer->give(SecretStore::Reading::unreadable());
    if (!m_worker)
        return;
    bool busy = false;
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->queue.clear();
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

namespace {

// What an answer tells of the unlock prompt: a keychain met locked is not asked again by
// the program itself; one found unlocked may be.
void notePrompt(bool& mayPrompt, const SecretStore::Reading& reading)
{
    if (reading.locked)
        mayPrompt = false;
    else if (reading.lookup == SecretStore::Lookup::found)
        mayPrompt = true;
}

void notePrompt(bool& mayPrompt, const SecretStore::Change& change)
{
    if (change.locked)
        mayPrompt = false;
    else if (change.done)
        mayPrompt = true;
}

} // namespace

template <typename T>
void Keyring::ask(std::function<T(SecretStore::Prompt)> call, bool change, QObject* context,
                  std::function<void(T)> done)
{
    const SecretStore::Prompt prompt = *m_mayPrompt ? SecretStore::Prompt::allowed : SecretStore::Prompt::never;
    if (!m_waits) {
        T result = call(prompt);
        notePrompt(*m_mayPrompt, result);
        if (done && context)
            done(std::move(result));
        return;
    }
    ++*m_pending;
    QPointer<QObject> guard(context);
    auto answer = [guard, done = std::move(done), pending = m_pending, mayPrompt = m_mayPrompt](T result) {
        --*pending;
        notePrompt(*mayPrompt, result);
        if (guard && done)
            done(std::move(result));
    };
    {
        std::lock_guard lock(m_worker->mutex);
        if (change)
            ++m_worker->changesLeft;
        m_worker->queue.push_back(
            {[call = std::move(call), prompt, answer = std::move(answer), worker = m_worker.get()]() mutable {
                 T result = call(prompt);
                 worker->deliver([answer = std::move(answer), result = std::move(result)]() mutable {
                     answer(std::move(result));
                 });
             },
             change});
    }
    m_worker->wake.notify_one();
}

void Keyring::lookup(const QString& service, const QString& account, QObject* context,
                      std::function<void(SecretStore::Reading)> done)
{
    SecretStore* store = &m_store;
    ask<SecretStore::Reading>(
        [store, service, account](SecretStore::Prompt prompt) { return store->fetch(service, account, prompt); }, false,
        context, std::move(done));
}

void Keyring::write(const QString& service, const QString& account, const QByteArray& secret, QObject* context,
                     std::function<void(SecretStore::Change)> done)
{
    SecretStore* store = &m_store;
    ask<SecretStore::Change>([store, service, account, secret](SecretStore::Prompt prompt) {
        return store->store(service, account, secret, prompt);
    }, true, context, std::move(done));
}

void Keyring::remove(const QString& service, const QString& account, QObject* context,
                      std::function<void(SecretStore::Change)> done)
{
    SecretStore* store = &m_store;
    ask<SecretStore::Change>(
        [store, service, account](SecretStore::Prompt prompt) { return store->erase(service, account, prompt); }, true,
        context, std::move(done));
}

bool Keyring::newProblem(const QString& topic, const QString& why)
{
    if (why.isEmpty()) {
        m_problems.remove(topic);
        return false;
    }
    if (m_problems.value(topic) == why)
        return false;
    m_problems.insert(topic, why);
    return true;
}

bool Keyring::waitForChanges(std::chrono::milliseconds bound)
{
    if (!m_worker)
        return true;
    std::unique_lock lock(m_worker->mutex);
    return m_worker->changed.wait_for(lock, bound, [this] { return m_worker->changesLeft == 0; });
}

void Keyring::takeAnswers()
{
    if (m_relay)
        QCoreApplication::sendPostedEvents(m_relay.get(), QEvent::MetaCall);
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
