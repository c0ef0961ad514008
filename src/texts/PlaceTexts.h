#pragma once

#include "model/DayEntry.h"
#include "model/Sighting.h"
#include "model/WorkThread.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace vesk {

class LocalCalendar;

// The small texts with which every view names an app, a place, a moment and a
// duration. A place detail from a window title or an address is wrapped in
// U+2068/U+2069 so that a right-to-left title cannot reorder the text around it.

// The place fields of one day-log entry, as the entry texts read them.
struct EntryPlace {
    QString app;
    QString bundleID;
    std::optional<QString> title;
    std::optional<QString> url;
};

// "VS Code" for Code, "Chrome" for Google Chrome, ...; otherwise the app name unchanged.
QString shortAppName(const QString& app, const std::optional<QString>& bundleID = std::nullopt);
// "25 min" below an hour (at least "1 min"), "1 h 05" from an hour on.
QString durationText(qint64 seconds);
// The cleaned title, else the address's host without "www.", else nothing.
std::optional<QString> placeName(const std::optional<QString>& title, const std::optional<QString>& address);
// "<short app name> · <label>" or the short app name alone; the bundle id, when given,
// overrides the location's own.
QString placeText(const WorkThread::Location& location, const std::optional<QString>& bundleID = std::nullopt);
// What a place line shows: the icon's bundle id (the override, else the location's,
// else none), the place text followed by " · " and the time when there is one, and the
// place text alone as its help text.
struct PlaceLineTexts {
    QString bundleID;
    QString text;
    QString tooltip;
    bool operator==(const PlaceLineTexts&) const = default;
};
PlaceLineTexts placeLineTexts(const WorkThread::Location& location, const std::optional<QString>& bundleID,
                              const std::optional<QString>& time);
// The stored title, else the host of an address that has a scheme, else the short app name.
QString entryPlaceLabel(const EntryPlace& entry);
QString entryPlaceLabel(const DayEntry& entry);
// "now", "14:05", "yesterday", "Tue" or "3 Mar", by the calendar day and locale.
QString rowTimeText(const std::optional<QDateTime>& date, const QDateTime& now);
// The same for many rows of one refresh, the time zone read once.
QString rowTimeText(const std::optional<QDateTime>& date, const LocalCalendar& calendar);
// "Remembering …" for the place being looked at, else for the last entry of today's
// day log; nothing when there is neither.
std::optional<QString> rememberingLine(const std::optional<Sighting>& currentSighting,
                                       const std::optional<EntryPlace>& lastEntryToday);
// Up to ten names, one a line, then "and N more".
QString tabsTooltip(const QList<QString>& names);

// Shared clock format of the program ("HH:mm" in the user's locale and time zone).
QString clockText(const QDateTime& moment);

} // namespace vesk
