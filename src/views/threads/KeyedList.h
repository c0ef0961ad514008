#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

namespace vesk {

// A list model whose rows keep their identity, an id, across updates: `syncRows`
// removes the rows that went, inserts the rows that came where they stand and updates
// the others in place, so a view keeps the parts of the rows that stayed (an open
// field, a running motion) and can let the others come and go. Only a change in the
// order of the rows that stayed resets the list.
template <class Row>
class KeyedList : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QStringList ids() const
    {
        QStringList out;
        out.reserve(m_rows.size());
        for (const Row& r : m_rows)
            out.append(idOf(r));
        return out;
    }

protected:
    virtual QString idOf(const Row& row) const = 0;

    void syncRows(const QList<Row>& rows)
    {
        QStringList next;
        next.reserve(rows.size());
        for (const Row& r : rows)
            next.append(idOf(r));
        // Rows that left go first, from the end so the positions still hold.
        for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
            if (!next.contains(idOf(m_rows.at(i)))) {
                beginRemoveRows({}, int(i), int(i));
                m_rows.removeAt(i);
                endRemoveRows();
            }
        }
        // The rows that stayed keep their order unless the new order moved them.
        const QStringList kept = ids();
        QStringList keptInNext;
        for (const QString& id : next)
            if (kept.contains(id))
                keptInNext.append(id);
        if (kept != keptInNext) {
            beginResetModel();
            m_rows = rows;
            endResetModel();
            return;
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i < m_rows.size() && idOf(m_rows.at(i)) == next.at(i)) {
                m_rows[i] = rows.at(i);
                continue;
            }
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, rows.at(i));
            endInsertRows();
        }
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    }

    QList<Row> m_rows;
};

} // namespace vesk
