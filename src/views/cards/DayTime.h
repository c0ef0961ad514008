#pragma once

#include <QString>

#include <optional>

namespace vesk {

// The time-of-day look of a card's title: the colours of the round mark beside it.
enum class DayTime { any, sunrise, sunset, blueHour };

// The colours of a day mark, each named as the design singleton names it: a dynamic
// token ("accentSoft", "accent") or a fixed colour ("fixedAmber", "fixedInk", ...).
struct DayMarkLook {
    QString circle;
    QString icon;
    bool operator==(const DayMarkLook&) const = default;
};

DayMarkLook dayMarkLook(DayTime time);
// "any", "sunrise", "sunset", "blueHour" as QML spells them; nothing for another text.
std::optional<DayTime> dayTimeFromName(const QString& name);

} // namespace vesk
