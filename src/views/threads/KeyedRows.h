#pragma once

#include "views/threads/KeyedList.h"

#include <QVariantList>
#include <QVariantMap>

namespace vesk {

// Plain rows for a QML list view: each a map whose roles are the keys given, the
// first of them its id. The rows keep their identity across updates (KeyedList).
class KeyedRows final : public KeyedList<QVariantMap> {
    Q_OBJECT
public:
    explicit KeyedRows(QList<QByteArray> roles, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows these rows, each a QVariantMap.
    void sync(const QVariantList& rows);

protected:
    QString idOf(const QVariantMap& row) const override;

private:
    QList<QByteArray> m_roles;
};

} // namespace vesk
