#include "views/cards/DayTime.h"

namespace vesk {

DayMarkLook dayMarkLook(DayTime time)
{
    switch (time) {
    case DayTime::sunrise:
        return {QStringLiteral("fixedAmber"), QStringLiteral("fixedInk")};
    case DayTime::sunset:
        return {QStringLiteral("fixedApricot"), QStringLiteral("fixedInk")};
    case DayTime::blueHour:
        return {QStringLiteral("fixedNavy"), QStringLiteral("fixedPaper")};
    case DayTime::any:
        break;
    }
    // The only look that follows the appearance.
    return {QStringLiteral("accentSoft"), QStringLiteral("accent")};
}

std::optional<DayTime> dayTimeFromName(const QString& name)
{
    if (name == u"any")
        return DayTime::any;
    if (name == u"sunrise")
        return DayTime::sunrise;
    if (name == u"sunset")
        return DayTime::sunset;
    if (name == u"blueHour")
        return DayTime::blueHour;
    return std::nullopt;
}

} // namespace vesk
