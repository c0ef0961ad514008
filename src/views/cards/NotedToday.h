#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace vesk {

class Clock;
class TrailRow;

// "Not in a thread yet": a small heading over one trail row per given entry, in the
// given order (two equal entries are two rows); clicking a row opens its place. The
// block neither filters nor limits its entries; the owner does.
class NotedToday final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    explicit NotedToday(const Clock& clock, QObject* parent = nullptr);

    std::function<void(const WorkThread::Location&)> open;

    static QString heading() { return QStringLiteral("Not in a thread yet"); }
    QVariantList rows() const;
    const QList<TrailRow*>& rowObjects() const { return m_rows; }
    void setEntries(const QList<DayEntry>& entries);

    // The entry's place: its app, bundle id, title and address, its start as the time,
    // no document and no name-inside flag.
    static WorkThread::Location placeOf(const DayEntry& entry);
    Q_INVOKABLE void openEntry(int index);

signals:
    void changed();

private:
    const Clock& m_clock;
    QList<DayEntry> m_entries;
    QList<TrailRow*> m_rows;
};

} // namespace vesk
