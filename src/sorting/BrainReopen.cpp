// Closed threads coming back: today's stays in a closed thread's places reopen it.

#include "sorting/Brain.h"

#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"

namespace vesk {

// ---------------------------------------------------------------- closed threads coming back

void Brain::rollClosedStay()
{
    const QString day = today();
    // Stays and offers count per day. Both checkReopen and noteReopened come through here before
    // they read them, so neither works with yesterday's values.
    if (day != m_closedStayDay) {
        m_closedStayDay = day;
        m_closedStay.clear();
        m_offeredToday.clear();
    }
}

void Brain::checkReopen()
{
    if (!m_currentSighting || !m_current || !m_current->closedID)
        return;
    const QString id = *m_current->closedID;
    const auto thread = m_threads.threadWithID(id);
    if (!thread || !thread->isClosed())
        return;
    rollClosedStay();
    // Today's stored seconds plus the running stay, cut to whole seconds: 120 stored and 45,900 ms
    // running give 165.
    const qint64 stay = m_closedStay.value(id, 0) + m_currentSighting->start.msecsTo(m_runtime.now()) / 1000;
    if (stay > reopenSeconds - 1)
        noteReopened(id);
}

void Brain::noteReopened(const QString& threadID)
{
    rollClosedStay();
    if (m_offeredToday.contains(threadID))
        return;
    const auto thread = m_threads.threadWithID(threadID);
    if (!thread || !thread->isClosed())
        return;
    // Marked before the reopening, so a thread that keepClosed shuts again is not reopened by this
    // path a second time that day.
    m_offeredToday.insert(threadID);
    // Taken before reopenThread clears it in the store; keepClosed restores the old closing time
    // from this copy.
    const std::optional<QDateTime> closedAt = thread->closedAt;
    reopenThread(threadID);
    setReopened(Reopened{threadID, closedAt});
    debugLog(m_runtime, QStringLiteral("reopened by itself ") + threadID);
}

void Brain::reopenThread(const QString& threadID)
{
    const QDateTime now = m_runtime.now();
    const bool found = m_threads.editThread(threadID, [&](WorkThread& t) {
        t.status = QStringLiteral("open");
        t.closedAt.reset();
        t.adopted = true;
        // restingIDs takes this time as activity when it is later than the thread's entries.
        t.reopenedAt = now;
    });
    if (found)
        m_threads.save();
}

void Brain::clearReopened()
{
    if (m_reopened)
        setReopened(std::nullopt);
}

void Brain::keepClosed(const QString& threadID)
{
    std::optional<QDateTime> closing;
    // The earlier closing time applies only if the pending notice is about this very thread;
    // otherwise the thread closes as of now.
    if (m_reopened && m_reopened->id == threadID)
        closing = m_reopened->closedAt;
    const QDateTime at = closing.value_or(m_runtime.now());
    const bool found = m_threads.editThread(threadID, [&](WorkThread& t) {
        t.status = QStringLiteral("closed");
        t.closedAt = at;
    });
    if (found)
        m_threads.save();
    clearReopened();
}

} // namespace vesk
