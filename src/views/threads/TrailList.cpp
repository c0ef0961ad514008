#include "views/threads/TrailList.h"

#include "views/threads/TrailRow.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace vesk {

TrailList::TrailList(const Clock& clock, double indent, std::optional<int> cap, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_indent(indent)
    , m_cap(cap)
{
}

QList<DayEntry> TrailList::distinctEntries(const QList<DayEntry>& entries)
{
    QList<DayEntry> out;
    QSet<QString> seen;
    for (const DayEntry& e : entries) {
        const QString key = e.tabKey();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(e);
    }
    return out;
}

qsizetype TrailList::shownCount(qsizetype distinct, std::optional<int> cap, bool all)
{
    if (cap && !all)
        return std::min<qsizetype>(distinct, std::max(*cap, 0));
    return distinct;
}

std::optional<QString> TrailList::buttonText(qsizetype distinct, std::optional<int> cap, bool all)
{
    if (!cap || *cap >= distinct)
        return std::nullopt;
    if (all)
        return QStringLiteral("Show fewer");
    return QStringLiteral("See all ") + QString::number(distinct);
}

void TrailList::setEntries(const QList<DayEntry>& entries)
{
    QList<DayEntry> distinct = distinctEntries(entries);
    if (distinct == m_distinct && !m_rows.isEmpty())
        return;
    m_distinct = std::move(distinct);
    rebuild();
}

void TrailList::setAll(bool all)
{
    if (m_all == all)
        return;
    m_all = all;
    rebuild();
}

void TrailList::toggleAll()
{
    setAll(!m_all);
}

void TrailList::rebuild()
{
    // Rows that still show the same place stay (with their hover and chooser); the
    // others go once the turn is over, as one may be the row whose action led here.
    const qsizetype count = shownCount(m_distinct.size(), m_cap, m_all);
    QList<TrailRow*> rows;
    for (qsizetype i = 0; i < count; ++i) {
        if (i < m_rows.size() && m_rows.at(i)->entry() == m_distinct.at(i)) {
            rows.append(m_rows.at(i));
            continue;
        }
        const WorkThread::Location location = m_distinct.at(i).location();
        rows.append(new TrailRow(m_distinct.at(i), m_clock, [this, location] {
            if (open)
                open(location);
        }, this));
    }
    for (TrailRow* row : std::as_const(m_rows))
        if (!rows.contains(row))
            row->deleteLater();
    m_rows = rows;
    emit changed();
}

void TrailList::refreshTimes()
{
    for (TrailRow* row : std::as_const(m_rows))
        row->refreshTime();
}

QVariantList TrailList::rows() const
{
    QVariantList out;
    for (TrailRow* row : m_rows)
        out.append(QVariant::fromValue<QObject*>(row));
    return out;
}

} // namespace vesk
