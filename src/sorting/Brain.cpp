#include "sorting/Brain.h"

#include "model/DayKey.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "seeing/OpenPlace.h"
#include "seeing/SeeingLayer.h"
#include "sorting/TitleTables.h"

#include <QSettings>
#include <QTimer>

namespace vesk {

namespace {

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

} // namespace

Brain::Brain(Runtime& runtime, SeeingLayer& seeing, ThreadStore& threads, IdleClock& idle, Sorter& sorter,
             Delays& delays, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_seeing(seeing)
    , m_threads(threads)
    , m_idle(idle)
    , m_sorter(sorter)
    , m_delays(delays)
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

Brain::~Brain() { m_delays.cancel(m_undoExpiry); }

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
