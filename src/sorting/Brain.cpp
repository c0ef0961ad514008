#include "sorting/Brain.h"

#include "model/DayKey.h"
#include "model/FileHelpers.h"
#include "model/History.h"
#include "model/Runtime.h"
#include "model/SeenEntry.h"
#include "model/SeenLog.h"
#include "model/ThreadStore.h"
#include "platform/IdleClock.h"
#include "seeing/PageKinds.h"
#include "seeing/SeeingLayer.h"
#include "seeing/VagueNames.h"
#include "sorting/Matcher.h"
#include "sorting/PlaceKeys.h"
#include "sorting/Sorter.h"
#include "sorting/TitleTables.h"
#include "views/threads/PlaceTexts.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

QString statsKey(const Sighting& s) { return s.bundleID + QLatin1Char('|') + RuleBook::placeKey(s); }

// The key of a candidate id: the id without "bundle|".
QString keyOfID(const QString& id) { return id.mid(7); }

bool isThreadMatch(const std::optional<Match>& m) { return m && m->kind == Match::Kind::thread && m->threadID; }

std::optional<QDateTime> storedDate(QSettings& settings, const char* key)
{
    const QVariant v = settings.value(QLatin1String(key));
    if (v.metaType().id() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime d = v.toDateTime();
    if (!d.isValid())
        return std::nullopt;
    return d.toUTC();
}

void storeDate(QSettings& settings, const char* key, const std::optional<QDateTime>& date)
{
    if (date)
        settings.setValue(QLatin1String(key), *date);
    else
        settings.remove(QLatin1String(key));
    settings.sync();
}

// "HH:mm" for a moment of the current calendar day, else the weekday, a space and "HH:mm".
QString timeLabel(const QDateTime& date, const QDateTime& now)
{
    const QDateTime local = date.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        return local.toString(QStringLiteral("HH:mm"));
    return QLocale().toString(local, QStringLiteral("dddd HH:mm"));
}

// A window standing for one text of a candidate's places: an address when it looks
// like one, else a title.
Sighting placeWindow(const Candidate& c, const QString& place)
{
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

Brain::Brain(Runtime& runtime, SeeingLayer& seeing, ThreadStore& threads, IdleClock& idle, Sorter& sorter,
             QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_seeing(seeing)
    , m_threads(threads)
    , m_idle(idle)
    , m_sorter(sorter)
    , m_rules(runtime)
    , m_dayLog(runtime)
{
    m_dwellTimer = new QTimer(this);
    m_dwellTimer->setSingleShot(true);
    m_dwellTimer->setTimerType(Qt::PreciseTimer);
    m_dwellTimer->setInterval(static_cast<int>(dwell * 1000));
    connect(m_dwellTimer, &QTimer::timeout, this, &Brain::fireDwell);
    connect(&m_dayLog, &DayLog::changed, this, &Brain::dayLogChanged);

    QSettings& defaults = m_runtime.sharedDefaults();
    m_pausedUntil = storedDate(defaults, kPausedUntilKey);
    m_pausedSince = storedDate(defaults, kPausedSinceKey);
    m_seeing.setPausedUntil(m_pausedUntil);

    m_candidates = m_dayLog.day().candidates;
    countToday();
    repairCutTitles();
    subscribe();
}

Brain::~Brain() = default;

const QSet<QString>& Brain::talkApps()
{
    static const QSet<QString> apps{
        QStringLiteral("com.apple.mail"),       QStringLiteral("com.tinyspeck.slackmacgap"),
        QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("com.apple.MobileSMS"),
        QStringLiteral("com.microsoft.teams2"), QStringLiteral("com.microsoft.teams"),
        QStringLiteral("com.google.Gmail"),     QStringLiteral("com.microsoft.Outlook"),
    };
    return apps;
}

const QSet<QString>& Brain::chatApps()
{
    static const QSet<QString> apps{
        QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("net.whatsapp.WhatsApp"),
        QStringLiteral("com.apple.MobileSMS"),       QStringLiteral("com.microsoft.teams2"),
        QStringLiteral("com.microsoft.teams"),
    };
    return apps;
}

const QSet<QString>& Brain::workbenchApps()
{
    static const QSet<QString> apps{
        QStringLiteral("com.microsoft.VSCode"),  QStringLiteral("com.todesktop.230313mzl4w4u92"),
        QStringLiteral("com.apple.dt.Xcode"),    QStringLiteral("dev.zed.Zed"),
        QStringLiteral("com.googlecode.iterm2"), QStringLiteral("com.apple.Terminal"),
        QStringLiteral("dev.warp.Warp-Stable"),  QStringLiteral("com.anthropic.claudefordesktop"),
        QStringLiteral("com.openai.chat"),       QStringLiteral("com.openai.codex"),
    };
    return apps;
}

QString Brain::today() const { return dayKey(m_runtime.now()); }

// ---------------------------------------------------------------- published fields

void Brain::setCurrent(std::optional<Match> match)
{
    m_current = std::move(match);
    emit currentChanged();
}

void Brain::setUndoOffer(std::optional<UndoOffer> offer)
{
    m_undoOffer = std::move(offer);
    emit undoOfferChanged();
}

void Brain::setQuestion(std::optional<Stuck> question)
{
    m_question = std::move(question);
    emit questionChanged();
}

void Brain::setPausedUntil(std::optional<QDateTime> until)
{
    m_pausedUntil = std::move(until);
    emit pausedUntilChanged();
}

void Brain::setPausedSince(std::optional<QDateTime> since)
{
    m_pausedSince = std::move(since);
    emit pausedSinceChanged();
}

void Brain::setCurrentSighting(std::optional<Sighting> sighting)
{
    m_currentSighting = std::move(sighting);
    emit currentSightingChanged();
}

void Brain::setCandidatesFromDay()
{
    m_candidates = m_dayLog.day().candidates;
    emit candidatesChanged();
}

void Brain::setRecent(std::optional<Recent> recent)
{
    m_recent = std::move(recent);
    emit recentChanged();
}

void Brain::setStuck(std::optional<Stuck> stuck)
{
    m_stuck = std::move(stuck);
    emit stuckChanged();
}

void Brain::setReopened(std::optional<Reopened> reopened)
{
    m_reopened = std::move(reopened);
    emit reopenedChanged();
}

// ---------------------------------------------------------------- start-up

void Brain::repairCutTitles()
{
    const QList<WorkThread> snapshot = m_threads.threads();
    for (const auto& thread : snapshot) {
        if (thread.named)
            continue;
        if (tidyTitle(thread.title) == thread.title)
            continue;
        const bool found = m_threads.editThread(thread.id, [](WorkThread& t) {
            t.title = tidyTitle(t.title);
            for (auto& hint : t.hints) {
                if (hint.endsWith(QChar(0x2026)) || hint.endsWith(QLatin1String("...")))
                    hint = tidyTitle(hint);
            }
        });
        if (found)
            m_threads.save();
    }
}

void Brain::subscribe()
{
    connect(&m_seeing, &SeeingLayer::currentChanged, this, [this] { deliver(m_seeing.current()); });
    deliver(m_seeing.current());
}

void Brain::deliver(const std::optional<Sighting>& value)
{
    if (m_hasDelivered) {
        const bool bothAbsent = !value && !m_delivered;
        const bool samePlace = value && value->samePlace(m_delivered);
        if (bothAbsent || samePlace)
            return;
    }
    m_hasDelivered = true;
    m_delivered = value;
    QPointer<Brain> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, value] {
            if (self)
                self->see(value);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- today's counts

void Brain::countToday()
{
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
        stats.seconds += entry->seconds;
        setSample(key, s);
        const auto closed = closedStarts.constFind(entry->start.toSecsSinceEpoch());
        if (closed != closedStarts.constEnd())
            m_closedStay[*closed] += entry->seconds;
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
    countToday();
    const QDateTime now = m_runtime.now();
    const std::optional<Sighting> prev = m_currentSighting;

    if (prev) {
        const double idle = m_idle.idleSeconds();
        QDateTime end = now;
        if (idle > endIdleSeconds)
            end = now.addMSecs(-static_cast<qint64>(std::llround(idle * 1000.0)));
        const qint64 stay = prev->start.msecsTo(end) / 1000;
        const qint64 seconds = std::max<qint64>(stay, 0);

        m_dayLog.closeEntry(prev->start, end);
        m_stats[statsKey(*prev)].seconds += seconds;
        decidePlace(*prev, m_current);

        if (m_pendingPlace) {
            const Pending pending = *m_pendingPlace;
            m_pendingPlace.reset();
            if (pending.sighting.samePlace(prev) && stay >= stayForPlace) {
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
            qint64& settled = m_settleTime[id];
            settled += seconds;
            if (settled >= settleSeconds) {
                const auto thread = m_threads.threadWithID(id);
                if (thread && !thread->settled) {
                    m_threads.editThread(id, [](WorkThread& t) { t.settled = true; });
                    m_threads.save();
                }
            }
            setRecent(Recent{id, *prev, now});
        }
    }

    if (!sighting && prev)
        m_outside = Outside{isThreadMatch(m_current) ? m_current->threadID : std::nullopt, now};
    else if (sighting)
        m_outside.reset();

    setCurrentSighting(sighting);
    if (m_current)
        setCurrent(std::nullopt);

    m_dwellTimer->stop();
    m_dwellSighting.reset();

    if (!sighting)
        return;
    const Sighting& s = *sighting;

    if (const auto rule = m_rules.findRule(s); rule && rule->threadID) {
        const auto thread = m_threads.threadWithID(rule->threadID);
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
            m.confidence = rule->confirmed ? 1.0 : 0.85;
            m.how = QStringLiteral("rule");
            setCurrent(m);
        }
    }

    m_dwellSighting = s;
    m_dwellTimer->start();
}

void Brain::fireDwell()
{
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
    if (!m_currentSighting || !sighting.samePlace(m_currentSighting))
        co_return;
    const QString key = statsKey(sighting);
    m_stats[key].visits += 1;
    setSample(key, sighting);

    if (chatApps().contains(sighting.bundleID) && !m_rules.findRule(sighting)) {
        Match talk;
        talk.kind = Match::Kind::unknown;
        talk.label = Match::Label::seen;
        talk.confidence = 0;
        talk.how = QStringLiteral("talk");
        setCurrent(talk);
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

    QList<WorkThread> open = m_threads.openThreads();
    QList<QString> lines = recentLines(sighting);
    QList<WorkThread> closed = recentlyClosed();
    QPointer<Brain> self(this);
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
        if (t.isClosed() && t.closedAt && t.closedAt->msecsTo(now) < closedSpan * 1000)
            out.append(t);
    }
    return out;
}

QList<QString> Brain::recentLines(const Sighting& sighting) const
{
    QHash<QString, QString> names;
    for (const auto& t : m_threads.threads()) {
        if ((!t.startedByTolm || t.adopted || t.named) && !names.contains(t.id))
            names.insert(t.id, t.title);
    }
    QList<const DayEntry*> kept;
    for (const auto& e : m_dayLog.day().entries) {
        if (!(e.start < sighting.start) || e.start.msecsTo(sighting.start) > recentSpan * 1000)
            continue;
        if (e.bundleID == sighting.bundleID && e.title == sighting.title && e.url == sighting.url)
            continue;
        if (e.bundleID == sighting.bundleID && workbenchApps().contains(sighting.bundleID))
            continue;
        if (!(e.match.kind == Match::Kind::thread || e.match.how == QLatin1String("claude")))
            continue;
        kept.append(&e);
    }
    QList<QString> out;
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
    const QString place = entry.title ? *entry.title : (entry.url ? *entry.url : QString());
    return shortAppName(entry.app, entry.bundleID) + QStringLiteral(" · ") + place + QStringLiteral(" → ") + thread;
}

void Brain::addClosedStay(const Sighting&, const std::optional<Match>& match, qint64 seconds)
{
    if (!match || !match->closedID)
        return;
    const QString id = *match->closedID;
    const auto thread = m_threads.threadWithID(id);
    if (!thread || !thread->isClosed())
        return;
    rollClosedStay();
    qint64& stay = m_closedStay[id];
    stay += seconds;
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
    thread.lastLocation = loc;
    thread.lastTouched = sighting.start;
}

void Brain::applyAnswer(const Match& answer, const Sighting& sighting)
{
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
        m_displaced = Displaced{id, thread ? thread->lastLocation : std::nullopt,
                                thread ? thread->lastTouched : std::nullopt};

        const bool isConfident = answer.confidence >= confident; // NaN is not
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

        if (mayLearn && answer.how == QLatin1String("claude") && isConfident) {
            const auto again = m_threads.threadWithID(id);
            const bool leaned = answer.leaned.value_or(false);
            if (!leaned && !(again && again->isUnadopted()))
                m_rules.setRule(sighting, id, false, std::nullopt);
        }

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

    decidePlace(sighting, answer);
}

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
    m_placeSamples.insert(statsKey, sighting);
    m_candidateKeys.remove(statsKey);
}

QString Brain::pairKey(const QString& a, const QString& b)
{
    return a < b ? a + QStringLiteral("||") + b : b + QStringLiteral("||") + a;
}

QHash<QString, Brain::PlaceStats> Brain::groupedStats(const QHash<QString, PlaceStats>& stats,
                                                      const QString& groupKey) const
{
    QHash<QString, PlaceStats> out;
    for (auto it = stats.constBegin(); it != stats.constEnd(); ++it) {
        if (groupOf(candidateKeyOfStats(it.key())) == groupKey)
            out.insert(it.key(), it.value());
    }
    return out;
}

void Brain::putCandidate(const Candidate& candidate)
{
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
    if (!match || (match->kind != Match::Kind::new_ && match->kind != Match::Kind::unknown))
        return;
    if (match->how == QLatin1String("feed") || match->how == QLatin1String("talk") ||
        match->how == QLatin1String("personal"))
        return;
    if (!isThreadablePlace(sighting) || isReadingAddress(sighting.url))
        return;
    const QString key = candidateKey(sighting);
    const QString id = QStringLiteral("bundle|") + key;
    countSwitch(key, sighting);

    for (const auto& t : m_threads.threads()) {
        if (t.fromCandidate == id)
            return;
    }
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
    candidate.workLike = match->kind == Match::Kind::new_ || candidate.workLike.value_or(false);
    if (match->kind == Match::Kind::new_ && match->newName && !match->newName->isEmpty())
        candidate.name = *match->newName;
    if (candidate.name.isEmpty())
        candidate.name = threadNameFromTitle(sighting);
    putCandidate(candidate);

    if (!*candidate.workLike)
        return;
    askTogetherToday(candidate, key, sighting);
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
    const Sighting window = candidateWindow(candidate);
    QString name = candidate.name.trimmed().isEmpty() ? threadNameFromTitle(window) : candidate.name;
    if (replaceVague)
        name = replaceVagueName(name, window);
    const QString title = tidyTitle(name);

    static const QRegularExpression nonSlug(QStringLiteral("[^a-z0-9]+"));
    QString slug = title.toLower().replace(nonSlug, QStringLiteral("-"));
    while (slug.startsWith(QLatin1Char('-')))
        slug.remove(0, 1);
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    if (slug.isEmpty())
        slug = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QString id = slug;
    for (int n = 2; m_threads.threadWithID(id); ++n)
        id = slug + QLatin1Char('-') + QString::number(n);

    WorkThread thread;
    thread.id = id;
    thread.title = title;
    thread.status = QStringLiteral("open");
    thread.relevance = 0.5;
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
    m_threads.edit([&](QList<WorkThread>& list) { list.append(thread); });
    m_threads.save();

    const bool confirmed = !byTolm;
    m_rules.setRule(window, id, confirmed, std::nullopt);
    for (const auto& place : candidate.places)
        m_rules.setRule(placeWindow(candidate, place), id, confirmed, std::nullopt);

    if (byTolm && m_currentSighting && candidateKey(*m_currentSighting) == keyOfID(candidate.id)) {
        Match m;
        m.kind = Match::Kind::thread;
        m.threadID = id;
        m.label = Match::Label::guessed;
        m.confidence = 0.8;
        m.how = QStringLiteral("auto");
        setCurrent(m);
    }

    candidate.decision = byTolm ? QStringLiteral("auto") : QStringLiteral("thread");
    putCandidate(candidate);
}

// ---------------------------------------------------------------- pair and join questions

void Brain::countSwitch(const QString& key, const Sighting& sighting)
{
    if (!isThreadablePlace(sighting))
        return;
    const QDateTime now = m_runtime.now();
    if (m_lastPlace && m_lastPlace->key != key && m_lastPlace->at.msecsTo(now) < 600'000 &&
        m_samples.contains(m_lastPlace->key)) {
        const QString lastKey = m_lastPlace->key;
        const QString pair = pairKey(lastKey, key);
        const int n = ++m_switches[pair];
        if (n >= 3 && !m_pairAsked.contains(pair) && groupOf(lastKey) != groupOf(key) && m_sorter.mayAsk()) {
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
    notePlace(key, sighting);
}

void Brain::notePlace(const QString& key, const Sighting& sighting)
{
    m_lastPlace = LastPlace{key, m_runtime.now()};
    m_samples.insert(key, sighting);
}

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
    std::stable_sort(others.begin(), others.end(),
                     [](const Candidate& x, const Candidate& y) { return x.lastSeen > y.lastSeen; });
    if (others.size() > 3)
        others.resize(3);
    for (const auto& o : others) {
        const QString oKey = keyOfID(o.id);
        const QString pair = pairKey(oKey, key);
        if (groupOf(oKey) == groupOf(key) || m_pairAsked.contains(pair))
            continue;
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
    if (m_joining.contains(candidate.id))
        return;
    QList<WorkThread> open = m_threads.openThreads();
    QList<WorkThread> closed = recentlyClosed();
    if ((open.isEmpty() && closed.isEmpty()) || !m_sorter.mayAsk()) {
        makeThread(candidate, true, true);
        joinIntoNewThread(others, candidate.id);
        return;
    }
    m_joining.insert(candidate.id);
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
    m_joining.remove(id);
    const auto current = m_dayLog.candidate(id);
    if (!current || current->decision)
        return;
    for (const auto& t : m_threads.threads()) {
        if (t.fromCandidate == id)
            return;
    }
    const auto thread = answer ? m_threads.threadWithID(answer) : std::nullopt;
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
        const auto today = m_dayLog.candidate(c.id);
        if (today && !today->decision)
            joinCandidate(*today, threadID);
    }
}

void Brain::joinCandidate(Candidate candidate, const QString& threadID)
{
    m_rules.setRule(candidateWindow(candidate), threadID, false, std::nullopt);
    for (const auto& place : candidate.places)
        m_rules.setRule(placeWindow(candidate, place), threadID, false, std::nullopt);
    candidate.decision = QStringLiteral("joined");
    putCandidate(candidate);
    debugLog(m_runtime, QStringLiteral("joined ") + candidate.id + QStringLiteral(" into ") + threadID);
}

// ---------------------------------------------------------------- closed threads coming back

void Brain::rollClosedStay()
{
    const QString day = today();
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
    m_offeredToday.insert(threadID);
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

// ---------------------------------------------------------------- the which-thread question

std::optional<Brain::Stuck> Brain::checkStuck()
{
    const QDateTime now = m_runtime.now();
    const QString day = today();
    if (m_askedDay != day) {
        m_askedDay = day;
        m_askedKeys.clear();
        m_askedCount = 0;
    }
    if (isPaused() || m_seeing.offHours() || m_seeing.isAway())
        return std::nullopt;
    const double idle = m_idle.idleSeconds();
    if (!(idle > 3.0 && idle < 120.0))
        return std::nullopt;
    if (m_askedCount > 0)
        return std::nullopt;

    std::optional<Stuck> question;
    QString key;
    const auto& unreadable = m_seeing.unreadable();
    if (unreadable && unreadable->since.msecsTo(now) >= stuckSeconds * 1000) {
        if (talkApps().contains(unreadable->bundleID))
            return std::nullopt;
        question = Stuck::unreadable(unreadable->app, unreadable->bundleID, unreadable->since);
        key = QStringLiteral("app:") + unreadable->bundleID;
    } else {
        if (!m_currentSighting || !m_current)
            return std::nullopt;
        if (m_current->kind != Match::Kind::new_ && m_current->kind != Match::Kind::unknown)
            return std::nullopt;
        const QString& how = m_current->how;
        if (how == QLatin1String("talk") || how == QLatin1String("feed"))
            return std::nullopt;
        const Sighting& s = *m_currentSighting;
        if (how == QLatin1String("personal") && s.title && s.title->compare(s.app, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        if (s.start.msecsTo(now) < stuckSeconds * 1000)
            return std::nullopt;
        question = Stuck::unplaced(s);
        key = s.bundleID + QLatin1Char('|') + RuleBook::placeKey(s);
    }
    m_askedKeys.insert(key);
    ++m_askedCount;
    return question;
}

void Brain::refreshStuck()
{
    std::optional<Stuck> found = checkStuck();
    if (found != m_stuck)
        setStuck(std::move(found));
}

void Brain::clearStuck()
{
    if (m_stuck)
        setStuck(std::nullopt);
}

void Brain::clearQuestion()
{
    if (m_question)
        setQuestion(std::nullopt);
}

// ---------------------------------------------------------------- pausing

QDateTime Brain::distantFuture() { return QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC); }

void Brain::pause(bool forAnHour)
{
    const QDateTime now = m_runtime.now();
    setPausedSince(now);
    setPausedUntil(forAnHour ? now.addSecs(3600) : distantFuture());
    if (!pausedEarlierToday())
        storeDate(m_runtime.sharedDefaults(), kPausedFirstTodayKey, now);
    savePause();
}

void Brain::unpause()
{
    setPausedUntil(std::nullopt);
    setPausedSince(std::nullopt);
    savePause();
}

void Brain::savePause()
{
    m_seeing.setPausedUntil(m_pausedUntil);
    QSettings& defaults = m_runtime.sharedDefaults();
    storeDate(defaults, kPausedUntilKey, m_pausedUntil);
    storeDate(defaults, kPausedSinceKey, m_pausedSince);
}

bool Brain::isPaused() const { return m_pausedUntil && *m_pausedUntil > m_runtime.now(); }

bool Brain::isPausedIndefinitely() const
{
    return isPaused() && *m_pausedUntil > m_runtime.now().addSecs(7200);
}

QString Brain::pauseText() const
{
    const QDateTime now = m_runtime.now();
    if (isPausedIndefinitely())
        return QStringLiteral("Paused since ") + timeLabel(m_pausedSince.value_or(now), now);
    return QStringLiteral("Paused until ") + m_pausedUntil.value_or(now).toLocalTime().toString(QStringLiteral("HH:mm"));
}

std::optional<QDateTime> Brain::pausedEarlierToday() const
{
    const auto first = storedDate(m_runtime.sharedDefaults(), kPausedFirstTodayKey);
    if (!first)
        return std::nullopt;
    if (first->toLocalTime().date() != m_runtime.now().toLocalTime().date())
        return std::nullopt;
    return first;
}

} // namespace vesk
