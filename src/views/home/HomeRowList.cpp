#include "views/home/HomeRowList.h"

#include "views/threads/HomeThreadRow.h"
#include "views/threads/OpenThreadID.h"
#include "views/threads/ThreadTabs.h"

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
    QHash<QString, HomeThreadRow*> old;
    for (HomeThreadRow* r : std::as_const(m_rows))
        old.insert(r->property("threadID").toString(), r);

    QHash<QString, ThreadTabs*> keepTabs;
    QList<HomeThreadRow*> next;
    QStringList nextIDs;
    for (const HomeRows::Row& r : rows) {
        const QString& id = r.thread.id;
        HomeThreadRow::Options options = r.options;
        if (r.tabs && m_openTabs) {
            ThreadTabs* tabs = m_tabs.take(id);
            if (!tabs)
                tabs = new ThreadTabs(id, false, TabsPlace::row(10), *m_openTabs, m_clock, this);
            tabs->open = r.tabs->open;
            tabs->setEntries(r.tabs->entries);
            keepTabs.insert(id, tabs);
            options.tabs = tabs;
        }
        auto* row = new HomeThreadRow(r.thread, m_threads, options, r.actions, this);
        row->setProperty("threadID", id);
        if (HomeThreadRow* was = old.value(id)) {
            row->setHover(was->hover());
            row->setRowFocused(was->rowFocused());
        }
        next.append(row);
        nextIDs.append(id);
    }

    const QStringList before = ids();
    const QList<HomeThreadRow*> gone = m_rows;
    if (before == nextIDs) {
        m_rows = next;
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else {
        beginResetModel();
        m_rows = next;
        endResetModel();
    }
    for (HomeThreadRow* r : gone)
        r->deleteLater();
    for (ThreadTabs* t : std::as_const(m_tabs))
        t->deleteLater();
    m_tabs = keepTabs;
    if (before.size() != nextIDs.size())
        emit countChanged();
}

} // namespace vesk
