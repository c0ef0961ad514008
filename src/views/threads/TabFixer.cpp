/*
 * Passes a tab entry and the chosen thread id to the handler given at construction, or does
 * nothing without one.
 */
#include "views/threads/TabFixer.h"

#include "model/ThreadStore.h"

namespace vesk {

TabFixer::TabFixer(ThreadStore& threads, Move move, QObject* parent)
    : QObject(parent)
    , m_threads(&threads)
    , m_move(std::move(move))
{
}

void TabFixer::move(const DayEntry& entry, const QString& threadID) const
{
    if (m_move)
        m_move(entry, threadID);
}

} // namespace vesk
