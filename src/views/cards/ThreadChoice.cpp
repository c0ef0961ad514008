#include "views/cards/ThreadChoice.h"

#include "model/ThreadStore.h"
#include "views/cards/ListOrderings.h"

#include <algorithm>

namespace vesk {

ThreadChoice::ThreadChoice(ThreadStore& threads, std::optional<QString> except, bool newAndNotWork, bool numbered,
    QObject* parent)
    : QObject(parent)
    , m_threads(&threads)
    , m_except(std::move(except))
    , m_newAndNotWork(newAndNotWork)
    , m_buttons(new FlowButtons(numbered, this))
{
    m_buttons->pick = [this](const QString& id) { choose(id); };
    connect(&threads, &ThreadStore::threadsChanged, this, &ThreadChoice::rebuild);
    rebuild();
}

QList<FlowButtons::Item> ThreadChoice::items(const QList<WorkThread>& openThreads,
    const std::optional<QString>& except, bool newAndNotWork, bool all)
{
    QList<WorkThread> candidates;
    for (const WorkThread& t : openThreads)
        if (!except || t.id != *except)
            candidates.append(t);
    candidates = lastTouchedOrder(std::move(candidates));
    const bool folded = !all && candidates.size() > 3;
    if (folded)
        candidates.resize(3);
    QList<FlowButtons::Item> out;
    for (const WorkThread& t : candidates)
        out.append({t.id, t.title});
    if (folded)
        out.append({QStringLiteral("tolm.more"), QStringLiteral("Another thread")});
    if (newAndNotWork) {
        out.append({QStringLiteral("tolm.new"), QStringLiteral("New thread")});
        out.append({QString(), QStringLiteral("Not work")});
    }
    return out;
}

void ThreadChoice::choose(const QString& id)
{
    if (id == QLatin1String("tolm.more")) {
        if (!m_all) {
            m_all = true;
            // "Another thread" leaves with the fold: the keyboard goes on to the first
            // thread it unfolded, which takes its place.
            const QList<FlowButtons::Item>& before = m_buttons->items();
            const auto more = std::find_if(before.begin(), before.end(), [&id](const auto& item) { return item.id == id; });
            const qsizetype at = more == before.end() ? -1 : qsizetype(more - before.begin());
            rebuild();
            const QList<FlowButtons::Item>& now = m_buttons->items();
            m_buttons->setKeyboardTo(at >= 0 && at < now.size() ? now.at(at).id : QString());
            emit allChanged();
        }
        return;
    }
    if (pick)
        pick(id);
}

void ThreadChoice::rebuild()
{
    const QList<WorkThread> open = m_threads ? m_threads->openThreads() : QList<WorkThread>{};
    m_buttons->setItems(items(open, m_except, m_newAndNotWork, m_all));
}

} // namespace vesk
