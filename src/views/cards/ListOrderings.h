#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>

namespace vesk {

// The orders in which the cards and the Home window list threads and rows. Each is a
// stable sort on one key, newest or largest first; a missing date counts as the
// distant past, and equal keys keep the order of the input (for threads, the order of
// threads.json). The input is not changed.

// Most recently touched first; never touched last.
QList<WorkThread> lastTouchedOrder(QList<WorkThread> threads);
// Most recently closed first; threads without a closing time last.
QList<WorkThread> closedOrder(QList<WorkThread> threads);
// By `WorkThread::lastActivity` of the thread's recent places (an empty list when the
// thread has none in `places`), newest first.
QList<WorkThread> lastActivityOrder(QList<WorkThread> threads, const QHash<QString, QList<DayEntry>>& places);

// Most seconds first, for any row with a signed `seconds` field.
template <class Row>
QList<Row> timeSpentOrder(QList<Row> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.seconds > b.seconds; });
    return rows;
}

} // namespace vesk
