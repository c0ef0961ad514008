#include "sorting/Brain.h"

#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"

#include <QPointer>

namespace vesk {

void Brain::offerUndo(const QString& text, std::function<void()> undo, const QString& threadID)
{
    const QUuid id = QUuid::createUuid();
    setUndoOffer(UndoOffer{id, text, std::move(undo), threadID});
    // One pending expiry serves every offer: a newer offer replaces it, and the older
    // offer's expiry would have left the newer one alone anyway. The delays run on the
    // monotonic clock, so a change of the wall clock does not shorten the offer.
    m_delays.cancel(m_undoExpiry);
    QPointer<Brain> self(this);
    m_undoExpiry = m_delays.after(undoSeconds, [self, id] {
        if (self)
            self->expireUndo(id);
    });
}

void Brain::expireUndo(const QUuid& id)
{
    if (m_undoOffer && m_undoOffer->id == id)
        setUndoOffer(std::nullopt);
}

void Brain::undo()
{
    if (!m_undoOffer)
        return;
    const UndoOffer taken = *m_undoOffer;
    setUndoOffer(std::nullopt);
    const QPointer<Brain> self(this);
    if (taken.undo)
        taken.undo();
    if (self)
        emit undoTaken(taken.id, taken.threadID);
}

void Brain::removeThread(const WorkThread& thread)
{
    const QList<Rule> rulesBefore = m_rules.rules();
    const QString id = thread.id;
    const QString status = thread.status;
    const std::optional<QDateTime> closedAt = thread.closedAt;

    const QDateTime now = m_runtime.now();
    if (m_threads.editThread(id, [&](WorkThread& t) {
            t.status = QStringLiteral("dismissed");
            t.closedAt = now;
        }))
        m_threads.save();
    m_rules.detachThread(id);
    const QList<Rule> rulesAfter = m_rules.rules();

    QPointer<Brain> self(this);
    offerUndo(thread.title + QStringLiteral(" is removed."), [self, rulesBefore, rulesAfter, id, status, closedAt] {
        if (!self)
            return;
        // The thread's rules come back as they were; a rule set while the Undo was shown stays.
        self->m_rules.rules() = withRulesAddedSince(rulesBefore, rulesAfter, self->m_rules.rules());
        self->m_rules.save();
        if (self->m_threads.editThread(id, [&](WorkThread& t) {
                t.status = status;
                t.closedAt = closedAt;
            }))
            self->m_threads.save();
    }, id);

    if (m_current && m_current->threadID == id) {
        Match m;
        m.kind = Match::Kind::notWork;
        m.label = Match::Label::confirmed;
        m.confidence = 1.0;
        m.how = QStringLiteral("rule");
        setCurrent(m);
    }
    if (m_recent && m_recent->threadID == id)
        setRecent(std::nullopt);
    debugLog(m_runtime, QStringLiteral("thread removed by you: ") + thread.title);
}

bool Brain::addNote(const QString& text, const QString& threadID)
{
    const auto before = m_threads.threadWithID(threadID);
    if (!before)
        return false;
    const QDateTime now = m_runtime.now();
    m_threads.editThread(threadID, [&](WorkThread& t) {
        t.notes.append(WorkThread::Note{now, text});
        t.adopted = true;
    });
    if (m_threads.save())
        return true;
    // Not on disk: the thread goes back to what it was, so that the words, which wait
    // for another try, are never in it twice.
    m_threads.editThread(threadID, [&](WorkThread& t) { t = *before; });
    return false;
}

void Brain::adoptThread(const WorkThread& thread)
{
    if (thread.settled && thread.adopted)
        return;
    if (m_threads.editThread(thread.id, [](WorkThread& t) {
            t.settled = true;
            t.adopted = true;
        }))
        m_threads.save();
}

} // namespace vesk
