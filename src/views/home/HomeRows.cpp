#include "views/home/HomeRows.h"

#include "seeing/FrontWindow.h"
#include "texts/Sentences.h"
#include "views/home/HomeTabLists.h"
#include "texts/PlaceTexts.h"

namespace vesk {

namespace {

QString isolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

using Shared = std::shared_ptr<const WorkThread>;
using ThreadAction = std::function<void(const WorkThread&)> HomeRows::Actions::*;

// One of the page's operations bound to one thread; a missing operation is simply
// nothing. The closures of a row share one copy of its thread and all rows share the
// operations, so a rebuild copies neither per closure.
std::function<void()> bound(const std::shared_ptr<const HomeRows::Actions>& actions, ThreadAction action,
    const Shared& thread)
{
    return [actions, action, thread] {
        if (const auto& f = (*actions).*action)
            f(*thread);
    };
}

} // namespace

HomeRows::HomeRows(Context context)
    : m_context(std::move(context))
    , m_actions(std::make_shared<const Actions>(m_context.actions))
    , m_calendar(m_context.now)
    , m_index(HomeTabLists::indexOf(m_context.threads))
{
    // Only an open thread counts as just left, found as the store finds it: the first
    // with the id.
    if (m_context.recentlyLeftThread)
        if (const WorkThread* t = HomeTabLists::find(m_context.threads, m_index, *m_context.recentlyLeftThread))
            m_recentlyLeftOpen = t->isOpen();
}

QString HomeRows::placeText(const DayEntry& entry)
{
    const QString app = shortAppName(entry.app, entry.bundleID);
    std::optional<QString> detail;
    if (entry.title) {
        const QString cleaned = FrontWindow::cleanTitle(*entry.title);
        if (!cleaned.isEmpty())
            detail = cleaned;
    }
    if (!detail && entry.url && !entry.url->isEmpty())
        detail = *entry.url;
    return detail ? app + QStringLiteral(" \u00b7 ") + isolated(*detail) : app;
}

bool HomeRows::isRecentlyLeft(const WorkThread& thread) const
{
    return m_recentlyLeftOpen && thread.id == *m_context.recentlyLeftThread;
}

std::optional<HomeRows::Row> HomeRows::todayRow(const History::ThreadDay& day) const
{
    const WorkThread* found = HomeTabLists::find(m_context.threads, m_index, day.threadID);
    if (!found)
        return std::nullopt;
    // A visit still open has no seconds yet; the row still says time was spent today,
    // at least a minute.
    const QString time = durationText(day.seconds) + QStringLiteral(" spent");
    if (found->isOpen()) {
        const bool tomorrow = m_context.startFrom && *m_context.startFrom == found->id;
        return openThreadRow(*found, false, time, tomorrow);
    }

    // Closed or dropped today: it stays in the list, quiet, and can only be reopened.
    Row row;
    row.thread = *found;
    row.options.quiet = true;
    row.options.reopenOnly = true;
    row.options.canOpen = true;
    row.options.tomorrow = false;
    row.options.sub = closedWhenText(*found, m_context.now);
    row.options.time = time;
    row.actions.open = [] {};
    const auto shared = std::make_shared<const WorkThread>(*found);
    row.actions.close = bound(m_actions, &Actions::closeThreadAction, shared);
    row.actions.remove = bound(m_actions, &Actions::removeThreadAction, shared);
    return row;
}

HomeRows::Row HomeRows::earlierRow(const WorkThread& thread, bool resting) const
{
    return openThreadRow(thread, resting, QString(), false);
}

HomeRows::Row HomeRows::openThreadRow(const WorkThread& thread, bool quiet, const QString& time, bool tomorrow) const
{
    const QList<DayEntry> entries = m_context.recentEntries.value(thread.id);
    const bool recent = isRecentlyLeft(thread);

    QStringList places;
    const auto placed = m_context.recentPlaces.constFind(thread.id);
    if (placed != m_context.recentPlaces.constEnd())
        for (const DayEntry& e : *placed)
            places.append(placeText(e));

    Row row;
    row.thread = thread;
    HomeThreadRow::Options& o = row.options;
    o.quiet = quiet;
    if (!places.isEmpty())
        o.sub = places.first();
    else if (!thread.lastLocation)
        o.sub = QStringLiteral("No place yet");
    else
        o.sub = vesk::placeText(*thread.lastLocation);
    if (!places.isEmpty())
        o.subHelp = places.join(QLatin1Char('\n'));
    if (!time.isEmpty())
        o.time = time;
    else if (recent)
        o.time = QStringLiteral("now");
    else
        o.time = rowTimeText(thread.lastActivity(entries), m_calendar);
    o.reopenOnly = false;
    o.canOpen = thread.lastLocation.has_value();
    o.tomorrow = tomorrow;

    const auto shared = std::make_shared<const WorkThread>(thread);
    row.actions.open = bound(m_actions, &Actions::pickUpIfPlaced, shared);
    row.actions.close = bound(m_actions, &Actions::closeIfOpen, shared);
    row.actions.remove = bound(m_actions, &Actions::removeOpenThread, shared);

    Row::Tabs tabs;
    tabs.entries = thread.threadEntries(entries);
    // A tab made from the last place alone is no recent tab: it picks the thread up.
    const bool hasRecent = !entries.isEmpty();
    tabs.open = [a = m_actions, shared, hasRecent](const WorkThread::Location& place) {
        if (hasRecent) {
            if (a->openTab)
                a->openTab(*shared, place);
        } else if (a->pickUp) {
            a->pickUp(*shared);
        }
    };
    row.tabs = std::move(tabs);
    return row;
}

HomeRows::Row HomeRows::closedThreadRow(const WorkThread& thread) const
{
    Row row;
    row.thread = thread;
    row.options.quiet = true;
    row.options.sub = closedWhenText(thread, m_context.now);
    row.options.time = QString();
    row.options.reopenOnly = true;
    row.options.canOpen = true;
    row.options.tomorrow = false;
    row.actions.open = [] {};
    const auto reopen = m_context.actions.reopenThread;
    const QString id = thread.id;
    row.actions.close = [reopen, id] {
        if (reopen)
            reopen(id);
    };
    row.actions.remove = bound(m_actions, &Actions::removeThreadAction, std::make_shared<const WorkThread>(thread));
    return row;
}

} // namespace vesk
