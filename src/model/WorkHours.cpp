/*
 * Answers questions about weekday numbers against a list of working days, which may be in any
 * order. The last-workday test ranks days from Monday, while the search for the next one steps
 * round the week modulo 7.
 */
#include "model/WorkHours.h"

#include <array>

namespace vesk {

namespace {

// Monday first: the position of a weekday in its week.
int weekPosition(int weekday)
{
    static constexpr std::array<int, 7> order{2, 3, 4, 5, 6, 7, 1};
    for (int i = 0; i < 7; ++i)
        if (order[i] == weekday)
            return i;
    return -1; // numbers outside 1..7 rank before every real day
}

} // namespace

// A day that is not itself a workday is never the last one. With workdays 2 to 6, Friday (6) is
// last; adding Sunday (1) makes it false, as Sunday ranks at position 6 and Friday at 4.
bool isLastWorkday(int weekday, const QList<int>& workdays)
{
    if (!workdays.contains(weekday))
        return false;
    const int position = weekPosition(weekday);
    for (int d : workdays)
        if (weekPosition(d) > position)
            return false;
    return true;
}

std::optional<int> nextWorkday(int weekday, const QList<int>& workdays)
{
    if (workdays.isEmpty())
        return std::nullopt;
    for (int k = 1; k <= 7; ++k) {
        // Wraps within 1..7: Saturday (7) with k = 1 gives 0 + 1 = 1, Sunday. At k = 7 the start
        // day itself is tried.
        const int candidate = ((weekday - 1 + k) % 7 + 7) % 7 + 1;
        if (workdays.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

QString weekdayName(int weekday)
{
    static const std::array<QString, 7> names{
        QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
        QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")};
    return names[static_cast<size_t>((((weekday - 1) % 7) + 7) % 7)];
}

} // namespace vesk
