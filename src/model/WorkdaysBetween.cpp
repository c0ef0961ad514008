/*
 * Steps from day to day and counts the workdays on the way; the overload for moments first turns
 * both into day dates.
 */
#include "model/WorkdaysBetween.h"

#include "model/DayKey.h"
#include "model/WorkHours.h"

namespace vesk {

int workdaysBetween(const QDateTime& from, const QList<int>& workdays, const QDateTime& to)
{
    return workdaysBetween(dayDate(from), workdays, dayDate(to));
}

int workdaysBetween(const QDate& fromDay, const QList<int>& workdays, const QDate& toDay)
{
    QDate d = fromDay;
    const QDate& e = toDay;
    if (!d.isValid() || !e.isValid() || d >= e)
        return 0;
    // Callers only ask whether two workdays have passed, so the count stops there.
    int count = 0;
    // From Friday to Monday with workdays 2 to 6, Saturday and Sunday add nothing and Monday adds
    // one: 1.
    while (count < 2) {
        d = d.addDays(1);
        // Stepping past the last date Qt can hold gives an invalid date.
        if (!d.isValid())
            return count;
        if (workdays.isEmpty() || workdays.contains(weekdayNumber(d.dayOfWeek())))
            ++count;
        if (d >= e)
            break;
    }
    return count;
}

} // namespace vesk
