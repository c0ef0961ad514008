/*
 * Builds the section by sorting threads by last activity, splitting them by resting id and handing
 * rows to two lists. An update fills the active list at once but keeps the making of resting rows
 * as a closure, which then runs again whenever the fold changes or finishes folding. The fold's
 * flag and m_closing together decide whether that closure yields rows or an empty list.
 */
#include "views/home/EarlierSection.h"

#include "views/home/HomeRowList.h"
#include "views/home/HomeRows.h"
#include "views/threads/RestingFold.h"

#include <QLocale>

#include <algorithm>

namespace vesk {

// The fold copies showResting before the last initialiser moves it away, an order set by the
// member declarations.
EarlierSection::EarlierSection(ThreadStore& threads, OpenThreadID& openTabs, const Clock& clock,
    std::function<bool()> showResting, std::function<void(bool)> setShowResting, QObject* parent)
    : QObject(parent)
    , m_fold(new RestingFold(0, showResting, std::move(setShowResting), this))
    , m_active(new HomeRowList(threads, openTabs, clock, this))
    , m_resting(new HomeRowList(threads, openTabs, clock, this))
    , m_showResting(std::move(showResting))
{
    m_wasOpen = m_showResting && m_showResting();
    // Opening the fold lists the resting rows at once; closing it with a motion keeps
    // them until the view has folded them away.
    connect(m_fold, &RestingFold::changed, this, [this] {
        const bool open = m_showResting && m_showResting();
        if (open)
            m_closing = false;
        else if (m_wasOpen)
            m_closing = m_fold->animation() != QLatin1String("none");
        // A later signal with the flag still closed then leaves m_closing alone, so a running
        // motion keeps its rows.
        m_wasOpen = open;
        syncResting();
    });
}

EarlierSection::Split EarlierSection::sortAndSplit(const QList<WorkThread>& threads, const QSet<QString>& restingIDs,
    const QHash<QString, QList<DayEntry>>& recentEntries)
{
    struct Keyed {
        std::optional<QDateTime> last;
        const WorkThread* thread;
    };
    QList<Keyed> keyed;
    keyed.reserve(threads.size());
    for (const WorkThread& t : threads)
        keyed.append({t.lastActivity(recentEntries.value(t.id)), &t});
    // Two threads without activity compare as equal, as a strict ordering needs, and the stable
    // sort keeps their order: none, 9:00, none, 11:00 becomes 11:00, 9:00, none, none.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (!b.last)
            return a.last.has_value();
        return a.last && *a.last > *b.last;
    });
    Split out;
    for (const Keyed& k : keyed)
        (restingIDs.contains(k.thread->id) ? out.resting : out.active).append(*k.thread);
    return out;
}

std::optional<QString> EarlierSection::captionText(qsizetype activeCount)
{
    if (activeCount <= 0)
        return std::nullopt;
    return QLocale().toString(activeCount) + QStringLiteral(" open");
}

void EarlierSection::update(const QList<WorkThread>& threads, const QSet<QString>& restingIDs, const HomeRows& rows)
{
    m_split = sortAndSplit(threads, restingIDs, rows.context().recentEntries);
    QList<HomeRows::Row> active;
    for (const WorkThread& t : std::as_const(m_split.active))
        active.append(rows.earlierRow(t, false));
    m_active->sync(active);
    // The closure outlives this call, so it holds its own copy instead of the caller's reference.
    const HomeRows copy = rows;
    m_resyncResting = [this, copy] {
        QList<HomeRows::Row> resting;
        if ((m_showResting && m_showResting()) || m_closing)
            for (const WorkThread& t : std::as_const(m_split.resting))
                resting.append(copy.earlierRow(t, true));
        m_resting->sync(resting);
    };
    // By now the split and closure are new, so a change signalled from here cannot list old rows.
    m_fold->setCount(int(m_split.resting.size()));
    syncResting();
    emit changed();
}

void EarlierSection::refresh()
{
    m_fold->refresh();
}

void EarlierSection::restingFolded()
{
    // If the fold was reopened meanwhile, m_closing is false and the rows stay.
    if (!m_closing)
        return;
    m_closing = false;
    syncResting();
}

void EarlierSection::syncResting()
{
    if (m_resyncResting)
        m_resyncResting();
}

} // namespace vesk
