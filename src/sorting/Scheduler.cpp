#include "sorting/Scheduler.h"

#include "model/AppState.h"
#include "model/DayKey.h"
#include "model/FileHelpers.h"
#include "model/History.h"
#include "model/Prune.h"
#include "model/Runtime.h"
#include "platform/Delays.h"
#include "platform/IdleClock.h"
#include "platform/PowerClock.h"
#include "seeing/SeeingLayer.h"

#include <QPointer>
#include <QTimer>

namespace vesk {

Scheduler::Scheduler(Runtime& runtime, AppState& state, SeeingLayer& seeing, Platform platform, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_state(state)
    , m_seeing(seeing)
    , m_platform(platform)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &Scheduler::tick);
    m_timer->start();

    // The first tick right after start-up, once the shell has installed its callbacks.
    QPointer<Scheduler> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->tick();
        },
        Qt::QueuedConnection);

    // Pruned once here; the first tick must not prune (and log) the same day again.
    pruneOldLogs(m_runtime, kPruneDays);
    m_prunedOn = dayKey(m_runtime.now());
    subscribe();
    launchCheck();
}

Scheduler::~Scheduler() = default;

void Scheduler::subscribe()
{
    connect(&m_seeing, &SeeingLayer::isAwayChanged, this, [this] { deliverAway(m_seeing.isAway()); });
    deliverAway(m_seeing.isAway());
}

void Scheduler::deliverAway(bool away)
{
    if (m_hasDeliveredAway && m_deliveredAway == away)
        return;
    m_hasDeliveredAway = true;
    m_deliveredAway = away;
    // Delivered later on the main thread, so the layer has stored its awaySince by then.
    QPointer<Scheduler> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, away] {
            if (self)
                self->checkWelcomeBack(away);
        },
        Qt::QueuedConnection);
}

void Scheduler::launchCheck()
{
    const QDateTime now = m_runtime.now();
    const QList<SeenEntry> seen = History::readSeen(m_runtime, dayKey(now));
    if (seen.isEmpty())
        return;
    const QDateTime lastSeen = seen.last().end;
    if (lastSeen.secsTo(now) < kLaunchAwaySeconds)
        return;
    if (!wokeSince(lastSeen) && m_platform.idle.idleSeconds() < kLaunchIdle)
        return;
    QPointer<Scheduler> self(this);
    m_platform.delays.after(kLaunchDelay, [self, lastSeen] {
        if (self)
            self->welcomeBackAfterLaunch(lastSeen);
    });
}

void Scheduler::welcomeBackAfterLaunch(const QDateTime& lastSeen)
{
    if (m_seeing.isAway())
        return; // the away flag starts the check when the user returns
    debugLog(m_runtime, QStringLiteral("welcome back after launch: last seen ")
                            + lastSeen.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000"));
    m_wasAway = true;
    m_awaySince = lastSeen;
    checkWelcomeBack(false);
}

bool Scheduler::wokeSince(const QDateTime& moment) const
{
    for (const auto& read : {m_platform.power.wakeTime(), m_platform.power.bootTime()}) {
        if (!read)
            continue;
        const qint64 seconds = read->toSecsSinceEpoch();
        if (seconds > 0 && QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) > moment)
            return true;
    }
    return false;
}

bool Scheduler::isOnNow() const
{
    const Preferences& prefs = m_state.prefs();
    if (!prefs.setupDone || !m_state.isWorkday())
        return false;
    const QDateTime now = m_runtime.now();
    if (now.toLocalTime().time().hour() <= 3)
        return true; // the small hours still belong to the previous working day
    const auto start = AppState::timeOnDay(prefs.startTime, now);
    if (!start)
        return true;
    return now >= start->addSecs(-kEarlyOnSeconds);
}

void Scheduler::applyWorkHours()
{
    const Day& today = m_state.today();
    const bool onByHand = today.onByHand && today.date == dayKey(m_runtime.now());
    const bool on = m_state.prefs().setupDone && (isOnNow() || onByHand);
    if (m_seeing.offHours() != !on)
        m_seeing.setOffHours(!on);
}

void Scheduler::tick()
{
    m_state.rollDay();
    if (m_prunedOn != m_state.today().date) {
        m_prunedOn = m_state.today().date;
        pruneOldLogs(m_runtime, kPruneDays);
    }

    const QDateTime now = m_runtime.now();
    applyWorkHours();
    checkEvening(now);

    const Preferences& prefs = m_state.prefs();
    if (!prefs.setupDone || !m_state.isWorkday() || m_seeing.isAway())
        return;
    if (m_platform.idle.idleSeconds() >= kMorningIdle)
        return;
    if (m_state.today().morningShownAt)
        return;
    const auto start = AppState::timeOnDay(prefs.startTime, now);
    if (!start || now < *start)
        return;
    // The moment is used up once reached, whether or not a card follows.
    m_state.editToday([&](Day& d) { d.morningShownAt = now; }); // saves state.json
    if (prefs.morningCard && now < start->addSecs(kMorningCardSpan))
        showMorning();
}

void Scheduler::checkEvening(const QDateTime& now)
{
    const Preferences& prefs = m_state.prefs();
    const Day& today = m_state.today();
    if (!prefs.setupDone || !m_state.isWorkday() || today.closedAt || today.eveningShownAt)
        return;
    const auto stop = AppState::timeOnDay(prefs.stopTime, now);
    if (!stop || now < *stop)
        return;
    if (now.toLocalTime().time().hour() < 4)
        return;
    if (m_platform.idle.idleSeconds() < kEveningIdle)
        return;
    if (!touchedToday())
        return;
    m_state.editToday([&](Day& d) { d.eveningShownAt = now; }); // saves state.json
    debugLog(m_runtime, QStringLiteral("evening card after a pause past the stop"));
    showEvening();
}

void Scheduler::checkWelcomeBack(bool away)
{
    const QDateTime now = m_runtime.now();
    if (away) {
        m_wasAway = true;
        m_awaySince = m_seeing.awaySince().value_or(now);
        return;
    }
    if (!m_wasAway || !m_awaySince)
        return;
    m_wasAway = false;
    const int minutes = static_cast<int>(m_awaySince->secsTo(now) / 60);

    const Preferences& prefs = m_state.prefs();
    const Day& today = m_state.today();
    if (today.closedAt || !prefs.setupDone || !prefs.welcomeBackCard || !m_state.isWorkday()
        || minutes < kWelcomeBackMinutes)
        return;
    for (const auto& shown : {today.morningShownAt, today.eveningShownAt}) {
        if (shown && shown->secsTo(now) < kCardGapSeconds)
            return;
    }
    showWelcomeBack(minutes);
}

} // namespace vesk
