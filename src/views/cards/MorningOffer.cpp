#include "views/cards/MorningOffer.h"

#include "model/AppState.h"
#include "model/Runtime.h"
#include "model/ThreadStore.h"
#include "sorting/Brain.h"
#include "sorting/Matcher.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace vesk {

namespace {

constexpr int recentDays = 14;
constexpr int recentPerThread = 12;

// Before every real moment, for threads that have no time at all.
QDateTime distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

} // namespace

MorningOffer::MorningOffer(Inputs inputs)
    : m_in(std::move(inputs))
{
    if (!m_in.isFeedPage)
        m_in.isFeedPage = [](const QString& address) { return Matcher::isFeedPage(address); };
}

MorningOffer::Inputs MorningOffer::read(const Runtime& runtime, const ThreadStore& threads, const AppState& state,
                                        const Brain& brain)
{
    Inputs in;
    in.threads = threads.threads();
    in.yesterday = state.yesterday();
    if (in.yesterday) {
        if (const auto file = History::loadDay(runtime, in.yesterday->date))
            in.yesterdayEntries = file->entries;
        in.yesterdaySeen = History::readSeen(runtime, in.yesterday->date);
        in.yesterdayTotals = History::threadDays(runtime, in.yesterday->date, in.yesterdayEntries);
    }
    in.resting = brain.restingThreadIDs(state.prefs().workdays, runtime.now());
    in.recent = History::recentTitles(runtime, recentDays, recentPerThread);
    in.isFeedPage = [](const QString& address) { return Matcher::isFeedPage(address); };
    return in;
}

std::optional<WorkThread> MorningOffer::firstWithID(const QString& id) const
{
    for (const WorkThread& t : m_in.threads) {
        if (t.id == id)
            return t;
    }
    return std::nullopt;
}

bool MorningOffer::feedPlace(const WorkThread& thread) const
{
    return thread.lastLocation && thread.lastLocation->url && m_in.isFeedPage(*thread.lastLocation->url);
}

void MorningOffer::addOffer(const std::optional<WorkThread>& thread, QList<WorkThread>& list)
{
    if (!thread || thread->status != QLatin1String("open") || !thread->lastLocation)
        return;
    for (const WorkThread& t : list) {
        if (t.id == thread->id)
            return;
    }
    list.append(*thread);
}

QList<WorkThread> MorningOffer::offeredThreads() const
{
    QList<WorkThread> list;
    if (const auto pick = eveningPick())
        addOffer(pick->thread, list);
    for (const History::ThreadDay& day : yesterdayOpenThreads())
        addOffer(firstWithID(day.threadID), list);

    struct ByActivity {
        WorkThread thread;
        QDateTime last;
    };
    QList<ByActivity> awake;
    for (const WorkThread& t : awakeOpenThreads())
        awake.append({t, t.lastActivity(recentOf(t.id)).value_or(distantPast())});
    std::stable_sort(awake.begin(), awake.end(), [](const ByActivity& a, const ByActivity& b) { return a.last > b.last; });
    for (const ByActivity& a : awake)
        addOffer(a.thread, list);

    const qsizetype keep = yesterdayWasHeavy() ? 1 : 3;
    if (list.size() > keep)
        list.resize(keep);
    return list;
}

std::optional<MorningOffer::EveningPick> MorningOffer::eveningPick() const
{
    if (const auto late = lateNightPick()) {
        const QString until = QLocale::c().toString(late->until.toLocalTime().time(), QStringLiteral("HH:mm"));
        return EveningPick{late->thread,
                           QStringLiteral("Last night you picked this up again, until ") + until + QLatin1Char('.')};
    }
    if (m_in.yesterday && m_in.yesterday->startFrom) {
        const auto thread = firstWithID(*m_in.yesterday->startFrom);
        if (thread && thread->status == QLatin1String("open") && thread->lastLocation)
            return EveningPick{*thread, QStringLiteral("You picked this last evening.")};
    }
    for (const History::ThreadDay& day : yesterdayOpenThreads()) {
        const auto thread = threadForDay(day);
        if (thread && thread->status == QLatin1String("open") && thread->lastLocation && !feedPlace(*thread))
            return EveningPick{*thread, std::nullopt};
    }
    std::optional<WorkThread> best;
    for (const WorkThread& t : awakeOpenThreads()) {
        if (!t.lastLocation || feedPlace(t))
            continue;
        // Strictly later wins, so of equal times the earlier stored thread stays.
        if (!best || t.lastTouched.value_or(distantPast()) > best->lastTouched.value_or(distantPast()))
            best = t;
    }
    if (best)
        return EveningPick{*best, std::nullopt};
    return std::nullopt;
}

std::optional<MorningOffer::LateNightPick> MorningOffer::lateNightPick() const
{
    if (!m_in.yesterday || !m_in.yesterday->closedAt || !m_in.yesterdayEntries)
        return std::nullopt;
    const QDateTime closed = *m_in.yesterday->closedAt;
    const QList<DayEntry>& entries = *m_in.yesterdayEntries;
    const DayEntry* found = nullptr;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->start > closed && it->match.kind == Match::Kind::thread) {
            found = &*it;
            break;
        }
    }
    if (!found || !found->match.threadID)
        return std::nullopt;
    const QString id = *found->match.threadID;
    const auto thread = firstWithID(id);
    if (!thread || thread->status != QLatin1String("open"))
        return std::nullopt;
    qint64 seconds = 0;
    for (const DayEntry& e : entries) {
        if (e.start > closed && e.match.threadID == id && e.end)
            seconds += e.start.secsTo(*e.end);
    }
    if (seconds < lateNightSeconds)
        return std::nullopt;
    const QDateTime until = m_in.yesterdaySeen.isEmpty() ? found->start : m_in.yesterdaySeen.last().end;
    return LateNightPick{*thread, until};
}

bool MorningOffer::yesterdayWasHeavy() const
{
    return m_in.yesterday && m_in.yesterday->feeling == QStringLiteral("heavy");
}

QList<History::ThreadDay> MorningOffer::yesterdayOpenThreads() const
{
    QList<History::ThreadDay> out;
    if (!m_in.yesterday)
        return out;
    for (const History::ThreadDay& day : m_in.yesterdayTotals) {
        const auto thread = firstWithID(day.threadID);
        if (thread && thread->status == QLatin1String("open"))
            out.append(day);
    }
    return out;
}

std::optional<WorkThread> MorningOffer::threadForDay(const History::ThreadDay& day) const
{
    return firstWithID(day.threadID);
}

QList<WorkThread> MorningOffer::awakeOpenThreads() const
{
    QList<WorkThread> out;
    for (const WorkThread& t : m_in.threads) {
        if (t.status == QLatin1String("open") && !m_in.resting.contains(t.id))
            out.append(t);
    }
    return out;
}

} // namespace vesk
