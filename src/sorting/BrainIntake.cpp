// Intake and dwell: today's counts, each new place from the observation layer, the
// dwell timer, the sorting after it and applying the answer.

#include "sorting/Brain.h"

#include "model/IsoDate.h"

#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "model/SeenEntry.h"
#include "model/SeenLog.h"
#include "model/ThreadStore.h"
#include "platform/IdleClock.h"
#include "seeing/PageKinds.h"
#include "sorting/Matcher.h"
#include "sorting/Sorter.h"
#include "texts/PlaceTexts.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

// The bundle id is part of the key, so the same place key in two applications is counted as two
// places.
QString statsKey(const Sighting& s) { return s.bundleID + QLatin1Char('|') + RuleBook::placeKey(s); }

// Asks for the thread id as well as the kind; see() dereferences threadID on the strength of this
// test.
bool isThreadMatch(const std::optional<Match>& m) { return m && m->kind == Match::Kind::thread && m->threadID; }

} // namespace

// ---------------------------------------------------------------- today's counts

void Brain::countToday()
{
    // Works once for each day: see() calls it first for every new place, so the first place of a
    // new day empties the old counts and all other calls return here. A file that cannot be opened
    // leaves the counts empty for that day, because the day is noted before the file is read.
    const QString day = today();
    if (m_statsDay == day)
        return;
    m_statsDay = day;
    m_stats.clear();
    m_samples.clear();
    m_switches.clear();
    m_pairAsked.clear();
    m_group.clear();
    m_placeSamples.clear();
    m_candidateKeys.clear();
    m_lastPlace.reset();
    m_closedStayDay = day;
    m_closedStay.clear();
    m_offeredToday.clear();

    // Seen lines are matched to closed threads through the day log, by start time in whole
    // seconds. When two entries start in the same second, the later one in the list wins.
    QHash<qint64, QString> closedStarts;
    if (const auto file = m_dayLog.todayFile()) {
        for (const auto& entry : file->entries) {
            if (entry.match.closedID)
                closedStarts.insert(entry.start.toSecsSinceEpoch(), *entry.match.closedID);
        }
    }

    QFile file(SeenLog::seenFile(m_runtime, m_runtime.now()));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const auto entry = SeenEntry::fromLine(line);
        if (!entry)
            continue;
        Sighting s;
        s.app = entry->app;
        s.bundleID = entry->bundleID;
        s.title = entry->title;
        s.url = entry->url;
        s.start = entry->start;
        const QString key = statsKey(s);
        PlaceStats& stats = m_stats[key];
        // Seconds are summed for every readable line, however short, while a visit needs ten
        // seconds. Lines of 4, 9 and 30 seconds for one place give 43 seconds and 1 visit.
        stats.seconds += entry->seconds;
        setSample(key, s);
        const auto closed = closedStarts.constFind(entry->start.toSecsSinceEpoch());
        if (closed != closedStarts.constEnd())
            m_closedStay[*closed] += entry->seconds;
        // The same ten seconds as dwell, since the live count adds its visit in sortAfterDwell(),
        // after the dwell timer.
        if (entry->seconds >= 10)
            stats.visits += 1;
    }

    QStringList pairs;
    for (auto it = m_closedStay.constBegin(); it != m_closedStay.constEnd(); ++it)
        pairs.append(QLatin1Char('"') + it.key() + QStringLiteral("\": ") + QString::number(it.value()));
    const QString closedText = pairs.isEmpty() ? QStringLiteral("[:]")
                                               : QLatin1Char('[') + pairs.join(QStringLiteral(", ")) + QLatin1Char(']');
    debugLog(m_runtime, QStringLiteral("counted today from the seen file: ") + QString::number(m_stats.size()) +
                            QStringLiteral(" places, closed threads ") + closedText);
}

// ---------------------------------------------------------------- intake and dwell

void Brain::see(std::optional<Sighting> sighting)
{
    // The stay that ends is settled first: down to m_outside, everything reads m_current as the
    // match of the place being left, so it must not be cleared earlier.
    countToday();
    const QDateTime now = m_runtime.now();
    const std::optional<Sighting> prev = m_currentSighting;

    if (prev) {
        // Asked only when the user may have been idle long enough to cut the stay
        // short: a switch every few seconds needs no round trip to the window system.
        double idle = 0;
        if (m_idleBound.mayReach(now, endIdleSeconds)) {
            idle = m_idle.idleSeconds();
            m_idleBound.note(now, idle);
        }
        // A long idle time is cut off the end of the stay. With 300 idle seconds at 12:10:00 the
        // stay ends at 12:05:00; with 60 or fewer it ends now.
        QDateTime end = now;
        if (idle > endIdleSeconds)
            end = now.addMSecs(-static_cast<qint64>(std::llround(idle * 1000.0)));
        const qint64 stay = prev->start.msecsTo(end) / 1000;
        // Idle time longer than the stay puts the end before the start; the sums below then grow
        // by 0 instead of shrinking.
        const qint64 seconds = std::max<qint64>(stay, 0);

        // The day file keeps whole seconds; the entry in memory must read the same.
        m_dayLog.closeEntry(prev->start, IsoDate::wholeSeconds(end));
        m_stats[statsKey(*prev)].seconds += seconds;
        // Comes after the seconds were added, so the counts already include the stay that just
        // ended.
        decidePlace(*prev, m_current);

        // applyAnswer() leaves a confident guess here when the thread already has a last place.
        // The guess replaces that place only after a stay of 120 seconds or more in the same
        // place; 119 seconds leave the thread as it was. The first leave uses up the pending place
        // either way.
        if (m_pendingPlace) {
            const Pending pending = *m_pendingPlace;
            m_pendingPlace.reset();
            if (pending.sighting.samePlace(prev) && stay >= stayForPlace) {
                // Looked up again because the thread may have been closed or removed since the
                // answer came.
                const auto thread = m_threads.threadWithID(pending.threadID);
                if (thread && thread->isOpen()) {
                    m_threads.editThread(pending.threadID, [&](WorkThread& t) { touchThread(t, *prev); });
                    m_threads.save();
                }
            }
        }

        addClosedStay(*prev, m_current, seconds);

        if (isThreadMatch(m_current)) {
            const QString id = *m_current->threadID;
            // Time adds up over separate stays: 400 and then 250 seconds make 650, which passes
            // the 600 needed. The thread's own settled flag keeps later stays from saving it
            // again.
            qint64& settled = m_settleTime[id];
            settled += seconds;
            if (settled >= settleSeconds) {
                const auto thread = m_threads.threadWithID(id);
                if (thread && !thread->settled) {
                    m_threads.editThread(id, [](WorkThread& t) { t.settled = true; });
                    m_threads.save();
                }
            }
            // Only stays in a thread are published, so a stay in no thread leaves the previous one
            // standing.
            setRecent(Recent{id, *prev, now});
        }
    }

    // Noted only on the step from a place to none. Further empty sightings have no previous place
    // and keep the original leaving time; the next real place clears it.
    if (!sighting && prev)
        m_outside = Outside{isThreadMatch(m_current) ? m_current->threadID : std::nullopt, now};
    else if (sighting)
        m_outside.reset();

    setCurrentSighting(sighting);
    if (m_current)
        setCurrent(std::nullopt);

    // Stops before the early return below, so a place left before its dwell ended is not sorted,
    // even when nothing follows it.
    m_dwellTimer->stop();
    m_dwellSighting.reset();

    if (!sighting)
        return;
    const Sighting& s = *sighting;

    // A stored rule gives an answer at once, before the dwell. A stay too short to be sorted is
    // therefore still credited to the rule's thread when the user leaves. A rule without a thread
    // publishes nothing here.
    if (const auto rule = m_rules.findRule(s); rule && rule->threadID) {
        const auto thread = m_threads.threadWithID(rule->threadID);
        // A mail inbox is excluded even under a confirmed rule. An unconfirmed rule also gives way
        // on feed pages, and on invoice pages unless its thread is a finance thread.
        bool applies = thread && thread->isOpen() && !isMailInbox(s);
        if (applies && !rule->confirmed) {
            if (s.url && Matcher::isFeedPage(*s.url))
                applies = false;
            else if (isInvoicePage(s) && !isFinanceThread(*thread))
                applies = false;
        }
        if (applies) {
            Match m;
            m.kind = Match::Kind::thread;
            m.threadID = rule->threadID;
            m.label = rule->confirmed ? Match::Label::confirmed : Match::Label::guessed;
            // The 0.85 of an unconfirmed rule lies above the 0.8 that counts as confident.
            m.confidence = rule->confirmed ? 1.0 : 0.85;
            m.how = QStringLiteral("rule");
            setCurrent(m);
        }
    }

    // The dwell runs whether or not a rule matched; the early answer does not replace the sorting.
    m_dwellSighting = s;
    m_dwellTimer->start();
}

void Brain::fireDwell()
{
    // Empty when see() has already cleared the place or an earlier call took it, so one dwell is
    // sorted at most once.
    if (!m_dwellSighting)
        return;
    const Sighting s = *m_dwellSighting;
    m_dwellSighting.reset();
    m_dwellTimer->stop();
    QPointer<Brain> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, s] {
            if (self)
                (void)self->sortAfterDwell(s);
        },
        Qt::QueuedConnection);
}

QCoro::Task<> Brain::sortAfterDwell(Sighting sighting)
{
    // The user may have moved on while the call was queued; such a stay adds no visit. The
    // sighting is taken by value because it must outlive the wait for the sorter.
    if (!m_currentSighting || !sighting.samePlace(m_currentSighting))
        co_return;
    const QString key = statsKey(sighting);
    m_stats[key].visits += 1;
    setSample(key, sighting);

    // A chat application with no rule for the place is filed without asking the sorter. With a
    // rule it takes the ordinary path below.
    if (chatApps().contains(sighting.bundleID) && !m_rules.findRule(sighting)) {
        Match talk;
        talk.kind = Match::Kind::unknown;
        talk.label = Match::Label::seen;
        talk.confidence = 0;
        talk.how = QStringLiteral("talk");
        setCurrent(talk);
        // This path bypasses applyAnswer(), so it writes the day entry itself. The entry's start
        // is the one see() later passes to closeEntry().
        DayEntry entry;
        entry.start = sighting.start;
        entry.app = sighting.app;
        entry.bundleID = sighting.bundleID;
        entry.title = sighting.title;
        entry.url = sighting.url;
        entry.match = talk;
        m_dayLog.rollIfNeeded();
        m_dayLog.day().entries.append(entry);
        m_dayLog.save();
        decidePlace(sighting, talk);
        co_return;
    }

    // The lists are gathered before the wait and handed over, so the sorter works on the state at
    // this moment.
    QList<WorkThread> open = m_threads.openThreads();
    QList<QString> lines = recentLines(sighting);
    QList<WorkThread> closed = recentlyClosed();
    QPointer<Brain> self(this);
    // Other main-thread code runs during this wait and may destroy the Brain, so no member may be
    // touched before self is checked. The place may change too, which applyAnswer() checks again.
    const Match answer = co_await m_sorter.match(sighting, std::move(open), m_rules, std::move(lines), std::move(closed));
    if (!self)
        co_return;
    applyAnswer(answer, sighting);
}

QList<WorkThread> Brain::recentlyClosed() const
{
    const QDateTime now = m_runtime.now();
    QList<WorkThread> out;
    for (const auto& t : m_threads.threads()) {
        // The span is 14 days (1209600 seconds), compared in milliseconds. A closed thread without
        // a closing time is left out.
        if (t.isClosed() && t.closedAt && t.closedAt->msecsTo(now) < closedSpan * 1000)
            out.append(t);
    }
    return out;
}

QList<QString> Brain::recentLines(const Sighting& sighting) const
{
    // Threads started by the engine and neither adopted nor named get no entry here, so
    // recentLine() writes "no thread" for them.
    QHash<QString, QString> names;
    for (const auto& t : m_threads.threads()) {
        if ((!t.startedByTolm || t.adopted || t.named) && !names.contains(t.id))
            names.insert(t.id, t.title);
    }
    QList<const DayEntry*> kept;
    for (const auto& e : m_dayLog.day().entries) {
        // For a sighting at 10:30:00 this keeps entries that started from 10:20:00 up to, but not
        // including, 10:30:00.
        if (!(e.start < sighting.start) || e.start.msecsTo(sighting.start) > recentSpan * 1000)
            continue;
        if (e.bundleID == sighting.bundleID && e.title == sighting.title && e.url == sighting.url)
            continue;
        if (e.bundleID == sighting.bundleID && workbenchApps().contains(sighting.bundleID))
            continue;
        if (!(e.match.kind == Match::Kind::thread || e.match.how == QLatin1String("claude")))
            continue;
        // These point into the day log's own entries, so the log must not change before the lines
        // are built.
        kept.append(&e);
    }
    QList<QString> out;
    // Takes the last three, oldest first: with five kept it starts at index 2, with two the
    // maximum holds it at 0.
    for (qsizetype i = std::max<qsizetype>(0, kept.size() - 3); i < kept.size(); ++i)
        out.append(recentLine(*kept[i], names));
    return out;
}

QString Brain::recentLine(const DayEntry& entry, const QHash<QString, QString>& threadNames)
{
    QString thread = QStringLiteral("no thread");
    if (entry.isThreadEntry()) {
        const auto it = threadNames.constFind(*entry.match.threadID);
        if (it != threadNames.constEnd())
            thread = *it;
    }
    // The title comes first, then the address; with neither, the place is left blank.
    const QString place = entry.title ? *entry.title : (entry.url ? *entry.url : QString());
    return shortAppName(entry.app, entry.bundleID) + QStringLiteral(" · ") + place + QStringLiteral(" → ") + thread;
}

void Brain::addClosedStay(const Sighting&, const std::optional<Match>& match, qint64 seconds)
{
    if (!match || !match->closedID)
        return;
    const QString id = *match->closedID;
    const auto thread = m_threads.threadWithID(id);
    // A thread that has been opened again gathers no more closed time.
    if (!thread || !thread->isClosed())
        return;
    // Must precede the reference below, which a change to the map could leave dangling.
    rollClosedStay();
    qint64& stay = m_closedStay[id];
    stay += seconds;
    // Stays add up: 350 and then 250 seconds reach the 600 needed. While the thread remains
    // closed, each further stay reports it again.
    if (stay >= reopenSeconds)
        noteReopened(id);
}

// ---------------------------------------------------------------- applying a match

void Brain::touchThread(WorkThread& thread, const Sighting& sighting)
{
    WorkThread::Location loc;
    loc.app = sighting.app;
    loc.bundleID = sighting.bundleID;
    loc.title = sighting.title;
    loc.url = sighting.url;
    loc.at = sighting.start;
    loc.document = sighting.document;
    if (sighting.nameInside)
        loc.nameInside = true;
    // The whole location is replaced, so no detail of the earlier place survives. Both times are
    // the start of the stay, not the moment of the call.
    thread.lastLocation = loc;
    thread.lastTouched = sighting.start;
}

void Brain::applyAnswer(const Match& answer, const Sighting& sighting)
{
    // An answer for a place the user has left is dropped whole: no entry, no thread change, no
    // rule.
    if (!m_currentSighting || !sighting.samePlace(m_currentSighting))
        return;
    setCurrent(answer);

    // The entry carries the start of the stay now in front: when the user left and came
    // back while the answer was on its way, that is the stay the next leave closes. A
    // stay has one entry: a later answer for the same stay takes the place of the
    // earlier one rather than counting the stay twice.
    DayEntry entry;
    entry.start = m_currentSighting->start;
    entry.app = sighting.app;
    entry.bundleID = sighting.bundleID;
    entry.title = sighting.title;
    entry.url = sighting.url;
    entry.match = answer;
    m_dayLog.rollIfNeeded();
    auto& entries = m_dayLog.day().entries;
    // Searched from the back, where the stay in front is found soonest. An entry that already has
    // an end is passed over, so a finished stay keeps its answer.
    const auto same = std::find_if(entries.rbegin(), entries.rend(), [&](const DayEntry& e) {
        return e.start == entry.start && !e.end && e.bundleID == entry.bundleID && e.title == entry.title &&
               e.url == entry.url;
    });
    if (same != entries.rend())
        same->match = answer;
    else
        entries.append(entry);
    m_dayLog.save();

    if (answer.kind == Match::Kind::thread && answer.threadID) {
        const QString id = *answer.threadID;
        const auto thread = m_threads.threadWithID(id);
        // Copied before the thread is touched below, otherwise the place and time it had before
        // this answer would be lost.
        m_displaced = Displaced{id, thread ? thread->lastLocation : std::nullopt,
                                thread ? thread->lastTouched : std::nullopt};

        const bool isConfident = answer.confidence >= confident; // NaN is not
        // A label other than guessed attaches at any confidence. A guess at 0.7 neither attaches
        // nor teaches a rule. A guess at 0.85 attaches at once when the thread has no last place,
        // else it waits in m_pendingPlace for see() to judge the length of the stay.
        bool attach = false;
        bool mayLearn = true;
        if (answer.label != Match::Label::guessed) {
            attach = true;
        } else if (!isConfident) {
            mayLearn = false;
        } else if (!thread || !thread->lastLocation) {
            attach = true;
        } else {
            m_pendingPlace = Pending{id, sighting};
        }

        if (attach) {
            if (m_threads.editThread(id, [&](WorkThread& t) { touchThread(t, sighting); }))
                m_threads.save();
        }

        // The rule is stored as unconfirmed, so see() can still set it aside on feed and invoice
        // pages. A leaned answer, or a thread still unadopted, teaches nothing.
        if (mayLearn && answer.how == QLatin1String("claude") && isConfident) {
            const auto again = m_threads.threadWithID(id);
            const bool leaned = answer.leaned.value_or(false);
            if (!leaned && !(again && again->isUnadopted()))
                m_rules.setRule(sighting, id, false, std::nullopt);
        }

        // Every thread answer adds a save point, but a thread pulses once a day: three answers for
        // one thread and one for another give 4 save points and 2 pulses.
        ++m_savePoints;
        emit savePointsChanged();

        const QString day = today();
        if (day != m_pulsedDay) {
            m_pulsedDay = day;
            m_pulsedToday.clear();
        }
        if (!m_pulsedToday.contains(id)) {
            m_pulsedToday.insert(id);
            ++m_pulses;
            emit pulsesChanged();
            debugLog(m_runtime, QStringLiteral("pulse ") + id);
        }
    }

    // Runs for answers without a thread too, after the entry has been saved.
    decidePlace(sighting, answer);
}

} // namespace vesk
