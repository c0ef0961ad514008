#pragma once

#include "views/home/HomeRows.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>

namespace vesk {

class Clock;
class HomeThreadRow;
class OpenThreadID;
class ThreadStore;
class ThreadTabs;

// A list of the home tab's thread rows for QML (roles `threadID`, `row`, `tabs`). A sync
// keeps the row object of a thread whose row is unchanged and makes anew only the rows
// whose inputs changed with the stores; what lives across syncs is each thread's tab
// switch (so an unfolded list stays open) and the row's hover and focus.
class HomeRowList final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { ThreadIDRole = Qt::UserRole + 1, RowRole, TabsRole };

    HomeRowList(ThreadStore& threads, OpenThreadID& openTabs, const Clock& clock, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    void sync(const QList<HomeRows::Row>& rows);

    QStringList ids() const;
    HomeThreadRow* rowAt(int index) const;
    ThreadTabs* tabsOf(const QString& threadID) const { return m_tabs.value(threadID); }

signals:
    void countChanged();

private:
    ThreadStore& m_threads;
    QPointer<OpenThreadID> m_openTabs;
    const Clock& m_clock;
    QList<HomeThreadRow*> m_rows;
    QHash<QString, ThreadTabs*> m_tabs;
};

} // namespace vesk
