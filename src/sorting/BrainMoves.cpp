/*
 * Files a window under a thread, under no thread, or under a thread made for it, and keeps what is
 * needed to take that back. moveSighting copies the rules, threads and current match, lets
 * applyMove change them, and offers an Undo built from those copies, where withRulesAddedSince
 * keeps rules given in the meantime. startThreadFromWindow runs startThread first and then the
 * same move, so its Undo has two stages: the move's own, then the onUndo it passes in. assignPlace
 * stands apart: it sets a rule for a whole application and offers no Undo.
 */
#include "sorting/Brain.h"

#include "model/IsoDate.h"

#include "model/DayBoundary.h"
#include "model/History.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"

#include <QPointer>

#include <algorithm>

namespace vesk {

namespace {

WorkThread::Location locationOf(const DayEntry& entry)
{
    WorkThread::Location loc;
    loc.app = entry.app;
    loc.bundleID = entry.bundleID;
    loc.title = entry.title;
    loc.url = entry.url;
    loc.at = entry.start;
    return loc;
}

} // namespace

// An answer given while the Undo was shown stays.
QList<Rule> Brain::withRulesAddedSince(QList<Rule> restored, const QList<Rule>& mark, const QList<Rule>& now)
{
    // A rule counts as added since when it is in now but in neither mark nor restored; rules set
    // by the undone step are in mark and so drop out. With restored {A to t1}, mark {A to t2} and
    // now {A to t2, B to t3}, the result is {A to t1, B to t3}.
    for (const Rule& r : now) {
        if (mark.contains(r) || restored.contains(r))
            continue;
        const auto samePlace = [&](const Rule& o) { return o.bundleID == r.bundleID && o.place == r.place; };
        // A confirmed rule replaces whatever restored holds for its place. An unconfirmed one
        // replaces only unconfirmed rules, and is dropped below when a confirmed one remains.
        restored.removeIf([&](const Rule& o) { return samePlace(o) && (r.confirmed || !o.confirmed); });
        if (std::any_of(restored.cbegin(), restored.cend(), samePlace))
            continue;
        restored.append(r);
    }
    return restored;
}

Match Brain::moveMatch(const std::optional<QString>& threadID) const
{
    Match m;
    m.kind = threadID ? Match::Kind::thread : Match::Kind::notWork;
    m.threadID = threadID;
    m.label = Match::Label::confirmed;
    m.confidence = 1.0;
    m.how = QStringLiteral("rule");
    return m;
}

void Brain::moveSighting(const Sighting& sighting, const std::optional<QString>& threadID, std::function<void()> onUndo)
{
    const bool isCurrent = m_currentSighting && m_currentSighting->samePlace(sighting);
    // These copies must come before applyMove, which edits the rules, the threads and the current
    // match in place.
    const QList<Rule> rulesBefore = m_rules.rules();
    const QList<WorkThread> threadsBefore = m_threads.threads();
    const std::optional<Match> currentBefore = m_current;

    applyMove(sighting, threadID, isCurrent);
    const DayLog::UndoRecord record = m_dayLog.recordDecision(sighting, moveMatch(threadID));

    QString line = QStringLiteral("Vesk leaves this tab alone now.");
    if (threadID) {
        if (const auto thread = m_threads.threadWithID(threadID))
            line = QStringLiteral("Moved to ") + thread->title + QLatin1Char('.');
    }

    // Taken after the move, this is the mark that tells the move's own rule from rules given while
    // the Undo is on offer.
    const QList<Rule> rulesAfter = m_rules.rules();
    QPointer<Brain> self(this);
    offerUndo(line, [self, rulesBefore, rulesAfter, threadsBefore, currentBefore, isCurrent, record, onUndo] {
        if (!self)
            return;
        self->m_rules.rules() = withRulesAddedSince(rulesBefore, rulesAfter, self->m_rules.rules());
        self->m_rules.save();

        // Only three fields of each thread go back, so a title or status changed since the move
        // stays. Threads made since are not in the copy and are left alone; threads that are gone
        // are skipped.
        for (const WorkThread& before : threadsBefore) {
            const auto existing = self->m_threads.threadWithID(before.id);
            if (!existing || *existing == before)
                continue;
            self->m_threads.editThread(before.id, [&](WorkThread& t) {
                t.lastLocation = before.lastLocation;
                t.lastTouched = before.lastTouched;
                t.adopted = before.adopted;
            });
            self->m_threads.save();
        }
        self->m_dayLog.refileEntry(record);
        if (isCurrent)
            self->setCurrent(currentBefore);
        if (onUndo)
            onUndo();
    });
}

void Brain::applyMove(const Sighting& sighting, const std::optional<QString>& threadID, bool isCurrent)
{
    m_rules.setRule(sighting, threadID, true, std::nullopt);

    if (isCurrent) {
        // m_displaced holds the place and time a thread had before. They go back only when the
        // window leaves that thread and the thread's last place still has this window's title and
        // address; a thread that has moved on keeps its newer place. Doing this before the loop
        // below normally leaves that thread with nothing to step back from.
        if (m_displaced && (!threadID || m_displaced->threadID != *threadID)) {
            const auto thread = m_threads.threadWithID(m_displaced->threadID);
            const auto& last = thread ? thread->lastLocation : std::nullopt;
            const std::optional<QString> lastTitle = last ? last->title : std::nullopt;
            const std::optional<QString> lastUrl = last ? last->url : std::nullopt;
            if (thread && lastTitle == sighting.title && lastUrl == sighting.url) {
                const Displaced d = *m_displaced;
                m_threads.editThread(d.threadID, [&](WorkThread& t) {
                    t.lastLocation = d.location;
                    t.lastTouched = d.touched;
                });
                m_threads.save();
            }
        }
        m_displaced.reset();
    }

    // Other threads whose last place is this window step back to their previous place.
    const History::PlacesByThread recent = History::recentPlaces(m_runtime, 6);
    for (const WorkThread& thread : m_threads.openThreads()) {
        if (threadID && thread.id == *threadID)
            continue;
        if (!thread.lastLocation)
            continue;
        const WorkThread::Location& last = *thread.lastLocation;
        if (last.title != sighting.title || last.url != sighting.url)
            continue;
        if (last.bundleID && *last.bundleID != sighting.bundleID)
            continue;
        const auto places = recent.constFind(thread.id);
        if (places == recent.constEnd())
            continue;
        // The first recent entry that differs in application, title or address becomes the
        // thread's last place. If every entry is this same window, the thread keeps the place it
        // has. lastTouched is not changed here.
        const DayEntry* other = nullptr;
        for (const DayEntry& e : *places) {
            if (e.bundleID != sighting.bundleID || e.title != sighting.title || e.url != sighting.url) {
                other = &e;
                break;
            }
        }
        if (!other)
            continue;
        const WorkThread::Location loc = locationOf(*other);
        m_threads.editThread(thread.id, [&](WorkThread& t) { t.lastLocation = loc; });
        m_threads.save();
    }

    if (!threadID) {
        if (isCurrent) {
            setRecent(std::nullopt);
            setCurrent(moveMatch(std::nullopt));
        }
        return;
    }

    const QString id = *threadID;
    if (isCurrent)
        setRecent(Recent{id, sighting, m_runtime.now()});
    if (m_threads.editThread(id, [](WorkThread& t) { t.adopted = true; }))
        m_threads.save();
    if (isCurrent) {
        setCurrent(moveMatch(id));
        if (m_threads.editThread(id, [&](WorkThread& t) { touchThread(t, sighting); }))
            m_threads.save();
        return;
    }
    // For a thread last placed at 14:00, a window from 10:00 changes only the rule and adopted,
    // while one from 15:00 also touches the thread.
    const auto thread = m_threads.threadWithID(id);
    // Moving an older window never pulls a thread's last place back in time; a thread
    // without a last place counts as touched in the distant past.
    if (!thread || !thread->lastLocation || thread->lastLocation->at < sighting.start) {
        if (m_threads.editThread(id, [&](WorkThread& t) { touchThread(t, sighting); }))
            m_threads.save();
    }
}

// The rule is confirmed but runs out at the next day boundary, unlike a move's rule, which has no
// end. The thread's lastTouched advances while its lastLocation stays, since there is no single
// window to point to.
void Brain::assignPlace(const QString& app, const QString& bundleID, const std::optional<QString>& threadID)
{
    const QDateTime now = IsoDate::wholeSeconds(m_runtime.now()); // stored in rules.json and threads.json
    Sighting s;
    s.app = app;
    s.bundleID = bundleID;
    s.start = now;
    // No title and no address: the rule covers the whole application.
    m_rules.setRule(s, threadID, true, nextDayBoundary(now));
    if (threadID) {
        if (m_threads.editThread(*threadID, [&](WorkThread& t) { t.lastTouched = now; }))
            m_threads.save();
    }
}

void Brain::startThread(const Sighting& sighting, const QString& name)
{
    Candidate c;
    c.id = sighting.bundleID + QLatin1Char('|') + RuleBook::placeKey(sighting);
    c.name = name;
    c.app = sighting.app;
    c.bundleID = sighting.bundleID;
    c.title = sighting.title;
    c.url = sighting.url;
    c.visits = 1;
    c.seconds = 0;
    c.firstSeen = sighting.start;
    c.lastSeen = m_runtime.now();
    makeThread(c, false, false);
    // Relies on makeThread appending the new thread at the end of the list.
    if (!m_threads.threads().isEmpty())
        setCurrent(moveMatch(m_threads.threads().last().id));
}

void Brain::startThreadFromWindow(const Sighting& sighting, const QString& name)
{
    const qsizetype countBefore = m_threads.threads().size();
    const std::optional<Match> currentBefore = m_current;
    const QList<Rule> rulesBefore = m_rules.rules();

    startThread(sighting, name);
    if (m_threads.threads().size() <= countBefore)
        return;
    // Marks the state between the two stages. The move's Undo brings the rules back to this point,
    // and the callback below then goes from here to rulesBefore.
    const QList<Rule> rulesAfterStart = m_rules.rules();

    const QString id = m_threads.threads().last().id;
    const bool inFront = m_currentSighting && m_currentSighting->samePlace(sighting);
    if (!inFront)
        setCurrent(currentBefore); // startThread set it for a window that is not in front

    QPointer<Brain> self(this);
    moveSighting(sighting, id, [self, rulesBefore, rulesAfterStart, id, inFront, currentBefore] {
        if (!self)
            return;
        // The new thread's place rules go; rules given since stay, as in the move's own Undo.
        self->m_rules.rules() = withRulesAddedSince(rulesBefore, rulesAfterStart, self->m_rules.rules());
        self->m_rules.save();
        const QDateTime now = self->m_runtime.now();
        // The thread is kept in the list as dismissed instead of being removed.
        if (self->m_threads.editThread(id, [&](WorkThread& t) {
                t.status = QStringLiteral("dismissed");
                t.closedAt = now;
            }))
            self->m_threads.save();
        // The move's own Undo put back the answer that startThread had set, which names
        // the thread just dismissed: the window gets the answer it had before.
        if (inFront)
            self->setCurrent(currentBefore);
    });
}

} // namespace vesk
