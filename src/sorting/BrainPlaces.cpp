// Places and candidates: today's candidates from the place statistics, proposals,
// making threads, and the pair and join questions that group candidates.

#include "sorting/Brain.h"

#include "model/FileHelpers.h"
#include "model/History.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "seeing/PageKinds.h"
#include "seeing/SeeingLayer.h"
#include "seeing/VagueNames.h"
#include "sorting/PlaceKeys.h"
#include "sorting/Sorter.h"
#include "sorting/TitleTables.h"

#include <QPointer>

#include <algorithm>

namespace vesk {

namespace {

// The key of a candidate id: the id without "bundle|".
QString keyOfID(const QString& id) { return id.mid(7); }

// A window standing for one text of a candidate's places: an address when it looks
// like one, else a title.
Sighting placeWindow(const Candidate& c, const QString& place)
{
    // Just one of title and url gets set: "Weekly plan" becomes a title, "example.org/plan" an
    // address.
    Sighting s;
    s.app = c.app;
    s.bundleID = c.bundleID;
    s.start = c.lastSeen;
    if (place.contains(QLatin1Char('/')) || place.contains(QLatin1Char('.')))
        s.url = place;
    else
        s.title = place;
    return s;
}

// decidePlace overwrites the candidate's title and address at each sighting, so this stands for
// the window seen last; earlier ones are reached through places and placeWindow.
Sighting candidateWindow(const Candidate& c)
{
    Sighting s;
    s.app = c.app;
    s.bundleID = c.bundleID;
    s.title = c.title;
    s.url = c.url;
    s.start = c.lastSeen;
    return s;
}

QString listOfIDs(const QList<Candidate>& list)
{
    QStringList quoted;
    for (const auto& c : list)
        quoted.append(QLatin1Char('"') + c.id + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// ---------------------------------------------------------------- candidates

QString Brain::groupOf(const QString& key) const { return m_group.value(key, key); }

QString Brain::candidateKeyOfStats(const QString& statsKey) const
{
    // Invoice pages all count as the one invoices place, whatever their address; any
    // other place's key follows from its statistics key. Worked out once per place and
    // sample: setSample() forgets it when the place's sample changes.
    auto it = m_candidateKeys.constFind(statsKey);
    if (it == m_candidateKeys.constEnd()) {
        const auto sample = m_placeSamples.constFind(statsKey);
        const bool invoice = sample != m_placeSamples.constEnd() && isInvoicePage(*sample);
        it = m_candidateKeys.insert(statsKey, invoice ? candidateKey(*sample) : candidateKeyOfStatsKey(statsKey));
    }
    return *it;
}

void Brain::setSample(const QString& statsKey, const Sighting& sighting)
{
    // Both steps belong together: a sample written without dropping the cached key would leave the
    // place under the key of its former page.
    m_placeSamples.insert(statsKey, sighting);
    m_candidateKeys.remove(statsKey);
}

// Sorting the two keys makes the result the same in either order, so going from A to B and from B
// to A adds to one count and one asked mark.
QString Brain::pairKey(const QString& a, const QString& b)
{
    return a < b ? a + QStringLiteral("||") + b : b + QStringLiteral("||") + a;
}

QHash<QString, Brain::PlaceStats> Brain::groupedStats(const QHash<QString, PlaceStats>& stats,
                                                      const QString& groupKey) const
{
    QHash<QString, PlaceStats> out;
    for (auto it = stats.constBegin(); it != stats.constEnd(); ++it) {
        // Goes from statistics key to candidate key to group, so groupKey must be a value returned
        // by groupOf, not just some member's key.
        if (groupOf(candidateKeyOfStats(it.key())) == groupKey)
            out.insert(it.key(), it.value());
    }
    return out;
}

void Brain::putCandidate(const Candidate& candidate)
{
    // The roll comes before the list is taken, so that a candidate arriving after the day has
    // changed lands in the new day's list.
    m_dayLog.rollIfNeeded();
    auto& list = m_dayLog.day().candidates;
    const auto it = std::find_if(list.begin(), list.end(), [&](const Candidate& c) { return c.id == candidate.id; });
    if (it != list.end())
        *it = candidate;
    else
        list.append(candidate);
    m_dayLog.save();
    setCandidatesFromDay();
}

void Brain::decidePlace(const Sighting& sighting, const std::optional<Match>& match)
{
    // Only places without a settled answer can become candidates; a match to a thread or to no
    // work ends here.
    if (!match || (match->kind != Match::Kind::new_ && match->kind != Match::Kind::unknown))
        return;
    if (match->how == QLatin1String("feed") || match->how == QLatin1String("talk") ||
        match->how == QLatin1String("personal"))
        return;
    if (!isThreadablePlace(sighting) || isReadingAddress(sighting.url))
        return;
    const QString key = candidateKey(sighting);
    const QString id = QStringLiteral("bundle|") + key;
    // Counted before the checks below, so switches to a place that already has a thread still
    // count towards a pair question.
    countSwitch(key, sighting);

    // The thread's status is not looked at: a place whose thread was closed or dismissed does not
    // come up as a candidate again.
    for (const auto& t : m_threads.threads()) {
        if (t.fromCandidate == id)
            return;
    }
    // The totals cover the whole group. Two joined places with one visit each give visits = 2,
    // which is enough for the threshold below.
    const QString g = groupOf(key);
    qint64 visits = 0;
    qint64 seconds = 0;
    const auto grouped = groupedStats(m_stats, g);
    for (const auto& s : grouped) {
        visits += s.visits;
        seconds += s.seconds;
    }
    const bool before = seenOnEarlierDay(id);
    if (!(visits >= 2 || seconds >= candidateSeconds || before))
        return;

    Candidate candidate;
    // Starting from today's stored candidate carries over its firstSeen, places, name, workLike
    // and decision; the other fields are refreshed below.
    if (const auto existing = m_dayLog.candidate(id)) {
        candidate = *existing;
    } else {
        candidate.id = id;
        candidate.app = sighting.app;
        candidate.bundleID = sighting.bundleID;
        candidate.title = sighting.title;
        candidate.url = sighting.url;
        candidate.firstSeen = sighting.start;
        candidate.lastSeen = sighting.start;
    }
    // A decision is set once the candidate has become a thread or joined one, and from then on
    // this method leaves it alone for the day.
    if (candidate.decision)
        return;

    candidate.visits = visits;
    candidate.seconds = seconds;
    candidate.lastSeen = m_runtime.now();
    candidate.app = sighting.app;
    candidate.bundleID = sighting.bundleID;
    candidate.title = sighting.title;
    candidate.url = sighting.url;
    const QString place = sighting.url ? *sighting.url : sighting.title.value_or(QString());
    if (!place.isEmpty() && !candidate.places.contains(place))
        candidate.places.append(place);
    // Once true, this stays true for the day: a later unknown match does not take it back. It also
    // gives workLike a value in every case, which the dereference below depends on.
    candidate.workLike = match->kind == Match::Kind::new_ || candidate.workLike.value_or(false);
    if (match->kind == Match::Kind::new_ && match->newName && !match->newName->isEmpty())
        candidate.name = *match->newName;
    if (candidate.name.isEmpty())
        candidate.name = threadNameFromTitle(sighting);
    // Stored before anything is asked, because applyJoinAnswer looks the candidate up in the day
    // log and gives up if it is not there. Candidates that are not work-like are kept too, and
    // count for seenOnEarlierDay on later days.
    putCandidate(candidate);

    if (!*candidate.workLike)
        return;
    askTogetherToday(candidate, key, sighting);
    // Visits do not count here. Two short visits make a candidate, but a thread is proposed only
    // after proposeSeconds or when the place was seen on an earlier day.
    if (!(seconds >= proposeSeconds || before))
        return;

    QList<Candidate> others;
    for (const auto& c : m_dayLog.day().candidates) {
        if (c.id != id && !c.decision && groupOf(keyOfID(c.id)) == g)
            others.append(c);
    }
    debugLog(m_runtime, QStringLiteral("tolm would start a thread: ") + candidate.name + QStringLiteral(" from ") + id +
                            QStringLiteral(" seconds=") + QString::number(seconds) + QStringLiteral(" visits=") +
                            QString::number(visits) + QStringLiteral(" before=") +
                            (before ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(" with ") +
                            listOfIDs(others));
    proposeThread(candidate, others);
}

// ---------------------------------------------------------------- making a thread

void Brain::makeThread(Candidate candidate, bool byTolm, bool replaceVague)
{
    // The window is built from the candidate as passed in, so the rule below is for the place last
    // seen, whatever name the thread ends up with.
    const Sighting window = candidateWindow(candidate);
    QString name = candidate.name.trimmed().isEmpty() ? threadNameFromTitle(window) : candidate.name;
    if (replaceVague)
        name = replaceVagueName(name, window);
    const QString title = tidyTitle(name);

    const QString id = m_threads.newThreadID(title);

    WorkThread thread;
    thread.id = id;
    thread.title = title;
    thread.status = QStringLiteral("open");
    thread.relevance = 0.5;
    // A site candidate or a title with a dot gets no hint: "Budget Plan" gives "budget plan",
    // "example.org" gives none.
    if (!candidate.id.startsWith(QLatin1String("bundle|site:")) && !title.contains(QLatin1Char('.')))
        thread.hints = {title.toLower()};
    WorkThread::Location loc;
    loc.app = candidate.app;
    loc.bundleID = candidate.bundleID;
    loc.title = candidate.title;
    loc.url = candidate.url;
    loc.at = candidate.lastSeen;
    const auto reader = m_seeing.readers().constFind(candidate.bundleID);
    if (reader != m_seeing.readers().constEnd() && reader->on && !candidate.url)
        loc.nameInside = true;
    thread.lastLocation = loc;
    thread.lastTouched = candidate.lastSeen;
    if (byTolm)
        thread.startedByTolm = m_runtime.now();
    thread.fromCandidate = candidate.id;
    // Has to append at the end, since startThread and startThreadFromWindow take the last thread
    // as the new one.
    m_threads.edit([&](QList<WorkThread>& list) { list.append(thread); });
    m_threads.save();

    // A thread the user asked for gets confirmed rules. With byTolm they are unconfirmed, so an
    // answer given later can replace them in withRulesAddedSince.
    const bool confirmed = !byTolm;
    m_rules.setRule(window, id, confirmed, std::nullopt);
    for (const auto& place : candidate.places)
        m_rules.setRule(placeWindow(candidate, place), id, confirmed, std::nullopt);

    // A proposal may get here after waiting for an answer, by which time another window can be in
    // front. The current match changes only if that window still has this candidate's key. When
    // byTolm is false, startThread sets the match itself.
    if (byTolm && m_currentSighting && candidateKey(*m_currentSighting) == keyOfID(candidate.id)) {
        Match m;
        m.kind = Match::Kind::thread;
        m.threadID = id;
        m.label = Match::Label::guessed;
        m.confidence = 0.8;
        m.how = QStringLiteral("auto");
        setCurrent(m);
    }

    // Without a decision, the next sighting would treat the place as still open.
    candidate.decision = byTolm ? QStringLiteral("auto") : QStringLiteral("thread");
    putCandidate(candidate);
}

// ---------------------------------------------------------------- pair and join questions

void Brain::countSwitch(const QString& key, const Sighting& sighting)
{
    if (!isThreadablePlace(sighting))
        return;
    const QDateTime now = m_runtime.now();
    // A switch counts when the last place had a different key and was noted under 600,000 ms, or
    // ten minutes, ago. A at 10:00 and B at 10:09 count; B at 10:10 does not.
    if (m_lastPlace && m_lastPlace->key != key && m_lastPlace->at.msecsTo(now) < 600'000 &&
        m_samples.contains(m_lastPlace->key)) {
        const QString lastKey = m_lastPlace->key;
        const QString pair = pairKey(lastKey, key);
        const int n = ++m_switches[pair];
        // A to B, back to A and to B again makes n = 3 and raises the question. The test is for at
        // least 3, so if asking is not allowed at that moment, a later switch can still raise it.
        if (n >= 3 && !m_pairAsked.contains(pair) && groupOf(lastKey) != groupOf(key) && m_sorter.mayAsk()) {
            // Marked before the call is queued, so further switches cannot queue the same question
            // while the answer is pending. The mark stays after a no as well.
            m_pairAsked.insert(pair);
            const Sighting a = m_samples.value(lastKey);
            QPointer<Brain> self(this);
            QMetaObject::invokeMethod(
                this,
                [self, lastKey, key, a, sighting, n] {
                    if (self)
                        (void)self->askTogetherTask(lastKey, key, a, sighting, n);
                },
                Qt::QueuedConnection);
        }
    }
    // Comes last, because the comparison above needs the place before this one.
    notePlace(key, sighting);
}

void Brain::notePlace(const QString& key, const Sighting& sighting)
{
    m_lastPlace = LastPlace{key, m_runtime.now()};
    m_samples.insert(key, sighting);
}

// The arguments are taken by value because the coroutine outlives the call that started it. Brain
// may be gone after the wait, so self is checked before any member is used. A count of 0 marks the
// same-day question from askTogetherToday.
QCoro::Task<> Brain::askTogetherTask(QString aKey, QString bKey, Sighting a, Sighting b, int switches)
{
    QPointer<Brain> self(this);
    const bool same = co_await m_sorter.askTogether(std::move(a), std::move(b), switches);
    if (!self)
        co_return;
    const QString answer = same ? QStringLiteral("true") : QStringLiteral("false");
    if (switches > 0)
        debugLog(m_runtime, QStringLiteral("together? ") + aKey + QStringLiteral(" + ") + bKey + QStringLiteral(" after ") +
                                QString::number(switches) + QStringLiteral(" switches: ") + answer);
    else
        debugLog(m_runtime, QStringLiteral("together, same day? ") + aKey + QStringLiteral(" + ") + bKey +
                                QStringLiteral(": ") + answer);
    if (same)
        joinGroups(aKey, bKey);
}

void Brain::askTogetherToday(const Candidate& candidate, const QString& key, const Sighting& sighting)
{
    if (!m_sorter.mayAsk())
        return;
    QList<Candidate> others;
    for (const auto& c : m_dayLog.day().candidates) {
        if (c.id != candidate.id && c.workLike.value_or(false) && !c.decision)
            others.append(c);
    }
    // Newest first, so the cut below keeps the three candidates seen last. The cut comes before
    // the check for pairs already asked, so such a pair still takes one of the three places.
    std::stable_sort(others.begin(), others.end(),
                     [](const Candidate& x, const Candidate& y) { return x.lastSeen > y.lastSeen; });
    if (others.size() > 3)
        others.resize(3);
    for (const auto& o : others) {
        const QString oKey = keyOfID(o.id);
        const QString pair = pairKey(oKey, key);
        if (groupOf(oKey) == groupOf(key) || m_pairAsked.contains(pair))
            continue;
        // The same set as in countSwitch: a pair asked about for either reason is not asked about
        // again for the other.
        m_pairAsked.insert(pair);
        const Sighting a = candidateWindow(o);
        QPointer<Brain> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, oKey, key, a, sighting] {
                if (self)
                    (void)self->askTogetherTask(oKey, key, a, sighting, 0);
            },
            Qt::QueuedConnection);
    }
}

void Brain::joinGroups(const QString& a, const QString& b)
{
    const QString ga = groupOf(a);
    const QString gb = groupOf(b);
    if (ga == gb)
        return;
    // Members of the second group are pointed straight at the first group's key, so groupOf needs
    // only one lookup. With c under b, joining a and b puts both c and b under a. A key without an
    // entry is its own group.
    for (auto it = m_group.begin(); it != m_group.end(); ++it) {
        if (it.value() == gb)
            it.value() = ga;
    }
    m_group.insert(gb, ga);
    m_group.insert(b, ga);
}

bool Brain::seenOnEarlierDay(const QString& id)
{
    const QString day = today();
    // Past days are read once and kept until today() changes. The loop skips the first day name,
    // and days that fail to load add nothing.
    if (m_earlierDay != day) {
        QSet<QString> ids;
        const QList<QString> days = History::dayNames(m_runtime, 8);
        for (qsizetype i = 1; i < days.size(); ++i) {
            if (const auto file = History::loadDay(m_runtime, days[i])) {
                for (const auto& c : file->candidates)
                    ids.insert(c.id);
            }
        }
        m_earlierDay = day;
        m_earlierIDs = std::move(ids);
    }
    return m_earlierIDs.contains(id);
}

void Brain::proposeThread(const Candidate& candidate, const QList<Candidate>& others)
{
    // One join question at a time for each candidate: decidePlace comes here at every sighting
    // past the threshold, also while an answer is pending.
    if (m_joining.contains(candidate.id))
        return;
    QList<WorkThread> open = m_threads.openThreads();
    QList<WorkThread> closed = recentlyClosed();
    // With no thread to join, or when asking is not allowed, the thread is made at once.
    // makeThread must run first, as joinIntoNewThread finds the thread by its fromCandidate.
    if ((open.isEmpty() && closed.isEmpty()) || !m_sorter.mayAsk()) {
        makeThread(candidate, true, true);
        joinIntoNewThread(others, candidate.id);
        return;
    }
    m_joining.insert(candidate.id);
    // The merged copy serves only the question, so that the group's places are weighed together.
    // The stored candidate keeps its own places, and the others get their rules through
    // joinCandidates.
    Candidate merged = candidate;
    const auto add = [&](const QString& text) {
        if (!merged.places.contains(text))
            merged.places.append(text);
    };
    for (const auto& o : others) {
        if (o.title)
            add(*o.title);
        else if (o.url)
            add(*o.url);
        for (const auto& p : o.places)
            add(p);
    }
    const QString id = candidate.id;
    QPointer<Brain> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, id, merged, open, closed, others] {
            if (self)
                (void)self->askJoinTask(id, merged, open, closed, others);
        },
        Qt::QueuedConnection);
}

QCoro::Task<> Brain::askJoinTask(QString id, Candidate merged, QList<WorkThread> open, QList<WorkThread> closed,
                                 QList<Candidate> others)
{
    QPointer<Brain> self(this);
    const std::optional<QString> answer = co_await m_sorter.askJoin(std::move(merged), std::move(open), std::move(closed));
    if (!self)
        co_return;
    applyJoinAnswer(id, answer, others);
}

void Brain::applyJoinAnswer(const QString& id, const std::optional<QString>& answer, const QList<Candidate>& others)
{
    // Removed before any return, so that the candidate is not shut out of later proposals.
    m_joining.remove(id);
    // Read again because the candidate may have been decided, or the day may have rolled over,
    // while the question was open.
    const auto current = m_dayLog.candidate(id);
    if (!current || current->decision)
        return;
    for (const auto& t : m_threads.threads()) {
        if (t.fromCandidate == id)
            return;
    }
    const auto thread = answer ? m_threads.threadWithID(answer) : std::nullopt;
    // A new thread is made when there is no answer, when the id matches no thread, or when that
    // thread is dismissed. The invoices place joins only a finance thread; any other answer for it
    // also starts a new one.
    const bool startNew = !thread || thread->isDismissed() ||
                          (id == QLatin1String("bundle|billing:invoices") && !isFinanceThread(*thread));
    if (startNew) {
        makeThread(*current, true, true);
        joinIntoNewThread(others, id);
        return;
    }
    joinCandidate(*current, thread->id);
    joinCandidates(others, thread->id);
    if (!thread->isOpen())
        noteReopened(thread->id);
}

void Brain::joinIntoNewThread(const QList<Candidate>& others, const QString& id)
{
    for (const auto& t : m_threads.threads()) {
        if (t.fromCandidate == id) {
            const QString threadID = t.id;
            joinCandidates(others, threadID);
            return;
        }
    }
}

void Brain::joinCandidates(const QList<Candidate>& list, const QString& threadID)
{
    for (const auto& c : list) {
        // The list dates from before the question, so each candidate is looked up afresh; those
        // decided since, or no longer in today's log, are left as they are.
        const auto today = m_dayLog.candidate(c.id);
        if (today && !today->decision)
            joinCandidate(*today, threadID);
    }
}

// Rules are set for the last window and for each collected place, all unconfirmed and without an
// end. The thread's last place and time are not changed here.
void Brain::joinCandidate(Candidate candidate, const QString& threadID)
{
    m_rules.setRule(candidateWindow(candidate), threadID, false, std::nullopt);
    for (const auto& place : candidate.places)
        m_rules.setRule(placeWindow(candidate, place), threadID, false, std::nullopt);
    candidate.decision = QStringLiteral("joined");
    putCandidate(candidate);
    debugLog(m_runtime, QStringLiteral("joined ") + candidate.id + QStringLiteral(" into ") + threadID);
}

} // namespace vesk
