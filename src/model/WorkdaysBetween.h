#pragma once

#include <QDateTime>
#include <QList>

namespace vesk {

// How many workdays have passed from the day of `from` up to and including the day of
// `to`, days running from 04:00 to 04:00 local time: 0, 1, or 2 for two or more.
// The day of `from` itself never counts. `workdays` holds weekday numbers (1 Sunday ...
// 7 Saturday); an empty list makes every day a workday.
int workdaysBetween(const QDateTime& from, const QList<int>& workdays, const QDateTime& to);
// The same from the two days' dates (see dayDate), for callers that already have them.
int workdaysBetween(const QDate& fromDay, const QList<int>& workdays, const QDate& toDay);

} // namespace vesk
