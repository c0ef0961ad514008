#pragma once

#include "model/DayEntry.h"
#include "model/History.h"
#include "model/LocalCalendar.h"
#include "model/WorkThread.h"
#include "views/threads/HomeThreadRow.h"
#include "views/threads/ThreadTabs.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

// How the home tab's thread rows are made: the Today row of a thread day, the Earlier
// row of an open thread, the open-thread form both share, and the quiet row of a closed
// thread. Each builder returns a plain value (the row's options, its closures and the
// tab list it unfolds) that `HomeRowList` turns into row objects; the page's own
// operations come in as closures, so the builders change nothing themselves.
class HomeRows {
public:
    // The home tab's operations a row calls.
    struct Actions {
        // A click on an open thread's row: picks it up when it has a place.
        std::function<void(const WorkThread&)> pickUpIfPlaced;
        std::function<void(const WorkThread&)> closeIfOpen;
        std::function<void(const WorkThread&)> removeOpenThread;
        // Reopens a thread closed today and writes "open" into today's decisions.
        std::function<void(const WorkThread&)> closeThreadAction;
        std::function<void(const WorkThread&)> removeThreadAction;
        // Reopens a closed thread without touching today's decisions.
        std::function<void(const QString& threadID)> reopenThread;
        std::function<void(const WorkThread&, const WorkThread::Location&)> openTab;
        std::function<void(const WorkThread&)> pickUp;
    };

    // What every row of one rebuild shares.
    struct Context {
        // Every thread of the store, whatever its status, in stored order.
        QList<WorkThread> threads;
        // Per thread, at most 2 places of today and the last active day, newest first.
        History::PlacesByThread recentPlaces;
        // Per thread, its distinct places of the last 14 days, newest first.
        History::PlacesByThread recentEntries;
        // The thread the user stepped out of a moment ago.
        std::optional<QString> recentlyLeftThread;
        // Today's pick for tomorrow.
        std::optional<QString> startFrom;
        QDateTime now;
        Actions actions;
    };

    // One row, ready to be made into a `HomeThreadRow` (`options.tabs` stays empty:
    // the list makes the tab switch from `tabs`).
    struct Row {
        WorkThread thread;
        HomeThreadRow::Options options;
        HomeThreadRow::Actions actions;
        struct Tabs {
            QList<DayEntry> entries; // newest first
            std::function<void(const WorkThread::Location&)> open;
        };
        // The unfoldable tab list; none for reopen-only rows.
        std::optional<Tabs> tabs;
    };

    explicit HomeRows(Context context);

    const Context& context() const { return m_context; }

    // The row of one thread day of today; nothing when no thread has its id.
    std::optional<Row> todayRow(const History::ThreadDay& day) const;
    // The row of an open thread under Earlier; quiet under the resting fold.
    Row earlierRow(const WorkThread& thread, bool resting) const;
    // The open-thread form: `time` empty means the last activity's time (or "now").
    Row openThreadRow(const WorkThread& thread, bool quiet, const QString& time, bool tomorrow) const;
    // The quiet reopen-only row of the closed list.
    Row closedThreadRow(const WorkThread& thread) const;

    // "<app> · <detail>" of an entry, the detail (cleaned title, else address) between
    // isolate marks; the app label alone when there is no detail.
    static QString placeText(const DayEntry& entry);

private:
    bool isRecentlyLeft(const WorkThread& thread) const;

    Context m_context;
    // The operations, shared by every row's closures.
    std::shared_ptr<const Actions> m_actions;
    // The rows' times, with the time zone read once for all of them.
    LocalCalendar m_calendar;
    // Where each thread id first stands in `m_context.threads`.
    QHash<QString, qsizetype> m_index;
    bool m_recentlyLeftOpen = false;
};

} // namespace vesk
