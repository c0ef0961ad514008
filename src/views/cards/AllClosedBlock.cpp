#include "views/cards/AllClosedBlock.h"

#include "texts/Sentences.h"
#include "views/cards/ListOrderings.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/ThreadTabs.h"

#include <QVariantMap>

namespace vesk {

AllClosedBlock::AllClosedBlock(bool large, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_large(large)
    , m_clock(clock)
    , m_openTabs(new OpenThreadID(this))
{
}

QList<WorkThread> AllClosedBlock::closedThreads(const QList<WorkThread>& threads)
{
    QList<WorkThread> closed;
    for (const WorkThread& t : threads)
        if (t.isClosed())
            closed.append(t);
    closed = closedOrder(std::move(closed));
    if (closed.size() > 3)
        closed.resize(3);
    return closed;
}

void AllClosedBlock::update(const QList<WorkThread>& threads, const QHash<QString, QList<DayEntry>>& places,
    const QDateTime& now)
{
    m_shown = closedThreads(threads);
    QHash<QString, ThreadTabs*> keep;
    QVariantList rows;
    for (const WorkThread& t : m_shown) {
        ThreadTabs* tabs = m_tabs.take(t.id);
        if (!tabs) {
            tabs = new ThreadTabs(t.id, false, TabsPlace::row(8), *m_openTabs, m_clock, this);
            const QString id = t.id;
            tabs->open = [this, id](const WorkThread::Location& place) {
                for (const WorkThread& shown : m_shown)
                    if (shown.id == id && openTab)
                        openTab(shown, place);
            };
        }
        tabs->setEntries(t.threadEntries(places.value(t.id)));
        keep.insert(t.id, tabs);
        rows.append(QVariantMap{{QStringLiteral("id"), t.id}, {QStringLiteral("title"), t.title},
            {QStringLiteral("closedText"), closedWhenText(t, now)},
            {QStringLiteral("tabs"), QVariant::fromValue<QObject*>(tabs)}});
    }
    for (ThreadTabs* gone : std::as_const(m_tabs))
        gone->deleteLater();
    m_tabs = keep;
    m_rows = rows;
    emit changed();
}

void AllClosedBlock::reopenTapped(const QString& threadID)
{
    if (reopen)
        reopen(threadID);
}

void AllClosedBlock::setHovering(const QString& threadID, bool inside)
{
    const QString was = m_hover;
    if (inside)
        m_hover = threadID;
    else if (m_hover == threadID)
        m_hover.clear();
    if (m_hover != was)
        emit hoverChanged();
}

} // namespace vesk
