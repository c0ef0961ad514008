#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vesk {

// Weekday numbers run 1 Sunday ... 7 Saturday.

// The weekday number of a Qt day of week (1 Monday ... 7 Sunday).
inline int weekdayNumber(int qtDayOfWeek) { return qtDayOfWeek % 7 + 1; }

// No working day comes after `weekday` in a week that starts on Monday.
bool isLastWorkday(int weekday, const QList<int>& workdays);
// The next working day after `weekday`; the same weekday a week later when it is the only one.
std::optional<int> nextWorkday(int weekday, const QList<int>& workdays);
// "Sunday" ... "Saturday".
QString weekdayName(int weekday);

} // namespace vesk
