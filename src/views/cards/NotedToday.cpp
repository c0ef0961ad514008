#include "views/cards/NotedToday.h"

#include "views/threads/TrailRow.h"

namespace vesk {

NotedToday::NotedToday(const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

QVariantList NotedToday::rows() const
{
    QVariantList out;
    for (TrailRow* row : m_rows)
        out.append(QVariant::fromValue<QObject*>(row));
    return out;
}

void NotedToday::setEntries(const QList<DayEntry>& entries)
{
    for (TrailRow* row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    m_entries = entries;
    for (int i = 0; i < entries.size(); ++i)
        m_rows.append(new TrailRow(entries[i], m_clock, [this, i] { openEntry(i); }, this));
    emit changed();
}

WorkThread::Location NotedToday::placeOf(const DayEntry& entry)
{
    WorkThread::Location place;
    place.app = entry.app;
    place.bundleID = entry.bundleID;
    place.title = entry.title;
    place.url = entry.url;
    place.at = entry.start;
    return place;
}

void NotedToday::openEntry(int index)
{
    if (index < 0 || index >= m_entries.size() || !open)
        return;
    open(placeOf(m_entries[index]));
}

} // namespace vesk
