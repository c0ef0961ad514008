#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vesk {

// The one strict ISO-8601 codec of the stores: UTC, whole seconds, "Z".
// A fractional second, a missing time or any other shape does not decode.
namespace IsoDate {

enum class Zone {
    UtcOnly,        // only "Z"
    UtcOrOffset,    // "Z" or a numeric "+hh:mm" / "-hh:mm" offset
};

// "2026-03-02T08:15:00Z"; the sub-second part is dropped. A year outside 0 to 9999
// is written signed and in full ("+10026-03-05T08:00:00Z"), which parse() refuses.
QString format(const QDateTime& moment);
std::optional<QDateTime> parse(const QString& text, Zone zone = Zone::UtcOnly);

// The moment with its sub-second part dropped, as it comes back from a store.
QDateTime wholeSeconds(const QDateTime& moment);

} // namespace IsoDate
} // namespace vesk
