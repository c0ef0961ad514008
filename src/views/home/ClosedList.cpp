#include "views/home/ClosedList.h"

#include "views/home/HomeRowList.h"
#include "views/home/HomeRows.h"
#include "views/home/SeeAllControl.h"

namespace vesk {

ClosedList::ClosedList(ThreadStore& threads, OpenThreadID& openTabs, const Clock& clock, std::function<bool()> showAll,
    std::function<void(bool)> setShowAll, QObject* parent)
    : QObject(parent)
    , m_rows(new HomeRowList(threads, openTabs, clock, this))
    , m_seeAll(new SeeAllControl(showAll, std::move(setShowAll), this))
    , m_showAll(std::move(showAll))
{
    // A click on the control shows more or fewer rows at once, without waiting for
    // the page's next refresh.
    connect(m_seeAll, &SeeAllControl::changed, this, [this] { sync(); });
}

QList<WorkThread> ClosedList::shown(const QList<WorkThread>& closed, bool showAll)
{
    return closed.mid(0, showAll ? maxRows : foldedRows);
}

void ClosedList::update(const QList<WorkThread>& closed, const HomeRows& rows)
{
    m_threads = closed;
    const HomeRows copy = rows;
    m_resync = [this, copy] {
        QList<HomeRows::Row> out;
        for (const WorkThread& t : shown(m_threads, m_showAll && m_showAll()))
            out.append(copy.closedThreadRow(t));
        m_rows->sync(out);
    };
    m_seeAll->setCount(int(closed.size()));
    sync();
    emit changed();
}

void ClosedList::refresh()
{
    m_seeAll->refresh();
}

void ClosedList::sync()
{
    if (m_resync)
        m_resync();
}

} // namespace vesk
