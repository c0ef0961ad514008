/*
 * Holds the run's threads in memory and carries them to and from JSON bytes. The constructor fills
 * the list through decode(), later changes touch only memory and emit threadsChanged, and save()
 * encodes the whole list for the store file. Lookups and new ids are answered by scanning that
 * same list.
 */
#include "model/ThreadStore.h"

#include "model/FileHelpers.h"
#include "model/JsonVariant.h"
#include "model/Runtime.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

namespace vesk {

ThreadStore::ThreadStore(Runtime& runtime, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_file(runtime, QStringLiteral("threads.json"))
{
    // When load() yields no list, the store starts empty.
    if (auto threads = m_file.load(&ThreadStore::decode))
        m_threads = std::move(*threads);
}

QVariantList ThreadStore::threadsValue() const
{
    QVariantList list;
    list.reserve(m_threads.size());
    for (const WorkThread& thread : m_threads)
        list.append(jsonVariant(thread.toJson()));
    return list;
}

void ThreadStore::setThreads(QList<WorkThread> threads)
{
    m_threads = std::move(threads);
    emit threadsChanged();
}

QString ThreadStore::filePath() const { return m_file.path(); }

QList<WorkThread> ThreadStore::openThreads() const
{
    QList<WorkThread> open;
    for (const auto& t : m_threads)
        if (t.isOpen())
            open.append(t);
    return open;
}

// Gives a copy, so changing the result leaves the store as it was; changes go through editThread()
// or edit().
std::optional<WorkThread> ThreadStore::threadWithID(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    for (const auto& t : m_threads)
        if (t.id == *id)
            return t;
    return std::nullopt;
}

// Turns the title into a readable id: "Fix: Tax Report!" becomes "fix-tax-report-", then
// "fix-tax-report", and "fix-tax-report-2" if that is taken. Nothing is reserved, so the thread
// must join the list before the next id is asked for.
QString ThreadStore::newThreadID(const QString& title) const
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9]+"));
    QString base = title.toLower().replace(outside, QStringLiteral("-"));
    while (base.startsWith(QLatin1Char('-')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('-')))
        base.chop(1);
    // A title without a-z or 0-9, such as one wholly in Cyrillic, leaves nothing after the
    // trimming.
    if (base.isEmpty())
        base = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const auto taken = [this](const QString& id) {
        return std::any_of(m_threads.begin(), m_threads.end(), [&](const WorkThread& t) { return t.id == id; });
    };
    if (!taken(base))
        return base;
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char('-') + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

QByteArray ThreadStore::encode(const QList<WorkThread>& threads)
{
    Json list = Json::array();
    for (const auto& t : threads)
        list.push_back(t.toJson());
    Json root = Json::object();
    root["_howto"] = kHowTo;
    root["threads"] = std::move(list);
    return json::pretty(root);
}

// Reads only "threads" and ignores "_howto". An exception from one entry ends the whole decode, so
// no partial list comes back.
QList<WorkThread> ThreadStore::decode(const QByteArray& bytes)
{
    const Json root = json::parse(bytes);
    const Json& list = json::required(root, "threads");
    if (!list.is_array())
        throw DecodeError("threads: expected a list");
    QList<WorkThread> threads;
    threads.reserve(qsizetype(list.size()));
    for (const auto& t : list)
        threads.append(WorkThread::fromJson(t));
    return threads;
}

bool ThreadStore::save() { return m_file.write(encode(m_threads)); }

void ThreadStore::saveIfBehind()
{
    if (m_file.behind())
        save();
}

} // namespace vesk
