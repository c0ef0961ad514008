#include "views/cards/ListOrderings.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace vesk {

namespace {

// Sorts by a date key, later first; an absent date sorts after every present one.
QList<WorkThread> byDate(QList<WorkThread> threads,
    const std::function<std::optional<QDateTime>(const WorkThread&)>& key)
{
    QList<std::pair<std::optional<QDateTime>, qsizetype>> keys;
    keys.reserve(threads.size());
    for (qsizetype i = 0; i < threads.size(); ++i)
        keys.append({key(threads[i]), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        if (!a.first)
            return false;
        if (!b.first)
            return true;
        return *a.first > *b.first;
    });
    QList<WorkThread> sorted;
    sorted.reserve(threads.size());
    for (const auto& k : keys)
        sorted.append(std::move(threads[k.second]));
    return sorted;
}

} // namespace

QList<WorkThread> lastTouchedOrder(QList<WorkThread> threads)
{
    return byDate(std::move(threads), [](const WorkThread& t) { return t.lastTouched; });
}

QList<WorkThread> closedOrder(QList<WorkThread> threads)
{
    return byDate(std::move(threads), [](const WorkThread& t) { return t.closedAt; });
}

QList<WorkThread> lastActivityOrder(QList<WorkThread> threads, const QHash<QString, QList<DayEntry>>& places)
{
    return byDate(std::move(threads), [&places](const WorkThread& t) { return t.lastActivity(places.value(t.id)); });
}

} // namespace vesk
