#include "sorting/Brain.h"

#include "backend/RequestLog.h"
#include "model/AnswerBook.h"
#include "model/FileHelpers.h"
#include "model/History.h"
#include "model/IsoDate.h"
#include "model/Runtime.h"
#include "model/SeenLog.h"
#include "model/ThreadStore.h"
#include "seeing/SeeingLayer.h"

namespace vesk {

namespace {

// A debug.log line is kept unless its leading time stamp is at or after the cut-off.
bool keepsDebugLine(QStringView line, const QDateTime& cutoff)
{
    const qsizetype space = line.indexOf(u' ');
    if (space <= 0)
        return true;
    const auto stamp = IsoDate::parse(line.first(space).toString());
    return !stamp || *stamp < cutoff;
}

} // namespace

bool Brain::forgetRecent(int minutes)
{
    const QDateTime now = m_runtime.now();
    const QDateTime cutoff = now.addSecs(-qint64(minutes) * 60);

    m_seeing.forgetCurrent();
    setCurrent(std::nullopt);
    setCurrentSighting(std::nullopt);

    setRecent(std::nullopt);
    m_pendingPlace.reset();
    m_displaced.reset();
    // The thread stepped out of is offered to resume; one left in the forgotten minutes
    // must not be.
    m_outside.reset();

    // Each of these also reaches the previous day's file when the cut-off lies before 04:00.
    bool logsForgotten = SeenLog::forgetSeenEntries(m_runtime, cutoff);
    m_dayLog.forgetSince(cutoff);
    logsForgotten &= RequestLog::forgetLog(m_runtime, cutoff);
    if (m_answerBook)
        m_answerBook->forgetSince(cutoff);
    m_rules.forgetSince(cutoff);
    setCandidatesFromDay();

    const History::PlacesByThread latest = History::recentPlaces(m_runtime, 1);
    const QList<WorkThread> snapshot = m_threads.threads();
    for (const WorkThread& thread : snapshot) {
        if (!thread.lastLocation || thread.lastLocation->at < cutoff)
            continue; // last touched before the forgotten minutes
        const auto places = latest.constFind(thread.id);
        if (places != latest.constEnd() && !places->isEmpty()) {
            const DayEntry& e = places->first();
            WorkThread::Location loc;
            loc.app = e.app;
            loc.bundleID = e.bundleID;
            loc.title = e.title;
            loc.url = e.url;
            loc.at = e.start;
            m_threads.editThread(thread.id, [&](WorkThread& t) {
                t.lastLocation = loc;
                t.lastTouched = e.end.value_or(e.start);
            });
        } else if (thread.startedByTolm && !thread.named && !thread.adopted) {
            m_threads.editThread(thread.id, [&](WorkThread& t) {
                t.status = QStringLiteral("dismissed");
                t.closedAt = now;
            });
        } else {
            m_threads.editThread(thread.id, [](WorkThread& t) {
                t.lastLocation.reset();
                t.lastTouched.reset();
            });
        }
        m_threads.save();
    }

    setUndoOffer(std::nullopt);

    // The forgotten places were written to the debug log as well. The rewrite comes
    // after earlier lines, and this run's own line after it.
    logsForgotten &= rewriteLinesAndWait(m_runtime, m_runtime.dataPath(QStringLiteral("debug.log")),
                                         [cutoff](QStringView line) { return keepsDebugLine(line, cutoff); });
    debugLog(m_runtime, QStringLiteral("forgot the last ") + QString::number(minutes) + QStringLiteral(" minutes"));
    return logsForgotten;
}

} // namespace vesk
