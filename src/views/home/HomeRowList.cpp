#include "views/home/HomeRowList.h"

#include "views/threads/HomeThreadRow.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/ThreadTabs.h"

#include <QMultiHash>
#include <QSet>

namespace vesk {

HomeRowList::HomeRowList(ThreadStore& threads, OpenThreadID& openTabs, const Clock& clock, QObject* parent)
    : QAbstractListModel(parent)
    , m_threads(threads)
    , m_openTabs(&openTabs)
    , m_clock(clock)
{
}

int HomeRowList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QHash<int, QByteArray> HomeRowList::roleNames() const
{
    return {{ThreadIDRole, "threadID"}, {RowRole, "row"}, {TabsRole, "tabs"}};
}

QVariant HomeRowList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    HomeThreadRow* row = m_rows.at(index.row());
    switch (role) {
    case ThreadIDRole:
        return row->property("threadID");
    case RowRole:
        return QVariant::fromValue<QObject*>(row);
    case TabsRole:
        return QVariant::fromValue<QObject*>(row->tabs());
    default:
        return {};
    }
}

QStringList HomeRowList::ids() const
{
    QStringList out;
    for (const HomeThreadRow* r : m_rows)
        out.append(r->property("threadID").toString());
    return out;
}

HomeThreadRow* HomeRowList::rowAt(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

void HomeRowList::sync(const QList<HomeRows::Row>& rows)
{
    // The rows now shown by thread; `take` hands out rows of a repeated id first to last.
    QMultiHash<QString, HomeThreadRow*> old;
    old.reserve(m_rows.size());
    for (auto it = m_rows.crbegin(); it != m_rows.crend(); ++it)
        old.insert((*it)->property("threadID").toString(), *it);

    // A row whose thread and options are unchanged stays the same object (its name keeps
    // any rename in progress, and QML keeps its delegate); any other row is made anew,
    // keeping the hover and focus of the row it replaces.
    QHash<QString, ThreadTabs*> keepTabs;
    keepTabs.reserve(rows.size());
    QList<HomeThreadRow*> next;
    next.reserve(rows.size());
    for (const HomeRows::Row& r : rows) {
        const QString& id = r.thread.id;
        HomeThreadRow::Options options = r.options;
        if (r.tabs && m_openTabs) {
            ThreadTabs* tabs = m_tabs.take(id);
            const bool fresh = !tabs;
            if (fresh)
                tabs = new ThreadTabs(id, false, TabsPlace::row(10), *m_openTabs, m_clock, this);
            tabs->open = r.tabs->open;
            if (fresh || tabs->entries() != r.tabs->entries)
                tabs->setEntries(r.tabs->entries);
            keepTabs.insert(id, tabs);
            options.tabs = tabs;
        }
        HomeThreadRow* was = old.take(id);
        if (was && was->thread() == r.thread && was->options() == options) {
            was->setActions(r.actions);
            next.append(was);
            continue;
        }
        auto* row = new HomeThreadRow(r.thread, m_threads, options, r.actions, this);
        row->setProperty("threadID", id);
        if (was) {
            row->setHover(was->hover());
            row->setRowFocused(was->rowFocused());
        }
        next.append(row);
    }

    // The list becomes `next` by removals, moves and insertions, so rows that stay keep
    // their delegates and a row that changes place can be seen to move.
    const QList<HomeThreadRow*> gone = m_rows;
    const qsizetype before = m_rows.size();
    const auto idOf = [](const HomeThreadRow* r) { return r->property("threadID").toString(); };
    QStringList wanted;
    wanted.reserve(next.size());
    for (const HomeThreadRow* r : std::as_const(next))
        wanted << idOf(r);
    QHash<QString, int> left; // how many rows of each id the new list still wants
    for (const QString& id : std::as_const(wanted))
        ++left[id];
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        const QString id = idOf(m_rows.at(i));
        if (left.value(id) > 0) {
            --left[id];
            continue;
        }
        beginRemoveRows({}, int(i), int(i));
        m_rows.removeAt(i);
        endRemoveRows();
    }
    QList<bool> replaced(next.size(), false);
    for (qsizetype i = 0; i < next.size(); ++i) {
        qsizetype at = -1;
        for (qsizetype j = i; j < m_rows.size(); ++j) {
            if (idOf(m_rows.at(j)) == wanted.at(i)) {
                at = j;
                break;
            }
        }
        if (at < 0) {
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, next.at(i));
            endInsertRows();
            continue;
        }
        if (at != i) {
            beginMoveRows({}, int(at), int(at), {}, int(i));
            m_rows.move(at, i);
            endMoveRows();
        }
        replaced[i] = m_rows.at(i) != next.at(i);
        m_rows[i] = next.at(i);
    }
    // One signal per run of replaced rows; the rows kept need none.
    for (qsizetype i = 0; i < replaced.size();) {
        if (!replaced[i]) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end + 1 < replaced.size() && replaced[end + 1])
            ++end;
        emit dataChanged(index(int(i)), index(int(end)));
        i = end + 1;
    }
    // The rows replaced and those of threads no longer listed; QML may still hold them
    // until it hears of the change.
    const QSet<HomeThreadRow*> kept(next.cbegin(), next.cend());
    for (HomeThreadRow* r : std::as_const(gone))
        if (!kept.contains(r))
            r->deleteLater();
    for (ThreadTabs* t : std::as_const(m_tabs))
        t->deleteLater();
    m_tabs = keepTabs;
    if (before != m_rows.size())
        emit countChanged();
}

} // namespace vesk
