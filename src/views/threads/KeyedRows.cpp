#include "views/threads/KeyedRows.h"

namespace vesk {

KeyedRows::KeyedRows(QList<QByteArray> roles, QObject* parent)
    : KeyedList<QVariantMap>(parent)
    , m_roles(std::move(roles))
{
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    QHash<int, QByteArray> out;
    for (qsizetype i = 0; i < m_roles.size(); ++i)
        out.insert(Qt::UserRole + 1 + int(i), m_roles.at(i));
    return out;
}

QVariant KeyedRows::data(const QModelIndex& index, int role) const
{
    const int key = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || key < 0 || key >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromUtf8(m_roles.at(key)));
}

void KeyedRows::sync(const QVariantList& rows)
{
    QList<QVariantMap> maps;
    maps.reserve(rows.size());
    for (const QVariant& r : rows)
        maps.append(r.toMap());
    syncRows(maps);
}

QString KeyedRows::idOf(const QVariantMap& row) const
{
    return m_roles.isEmpty() ? QString() : row.value(QString::fromUtf8(m_roles.first())).toString();
}

} // namespace vesk
