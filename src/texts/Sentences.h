#pragma once

#include "model/Sighting.h"
#include "model/WorkThread.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace vesk {

// The sentences and labels several views show, built from plain values. None keeps
// state or reads a store; the moment "now" is always passed in. Dates are written in
// the user's locale (QLocale()) and local time zone; names from outside are wrapped in
// U+2068/U+2069 inside a sentence; parts of a line are joined with " · ".

// The maker's support address (the build setting VESK_SUPPORT_EMAIL; empty: none) and
// the program's short version.
QString supportEmail();
QString appShortVersion();

// "mailto:<address>?subject=Vesk%20beta%20feedback%20<version>"; none without an address.
std::optional<QUrl> feedbackMailURL();
std::optional<QUrl> feedbackMailURL(const QString& supportAddress, const QString& version);
// "Active now", "Last seen today" or "Last seen 3 Mar".
QString lastSeenText(const QDateTime& date, const QDateTime& now);
QString signedInSinceText(const QDateTime& date);
// "Vesk 0.1.0"; "Vesk " without a version.
QString versionText();
QString versionText(const std::optional<QString>& version);
// "today", "yesterday", a weekday within six days (by elapsed time), else "3 Mar".
QString relativeDayText(const QDateTime& date, const QDateTime& now);
QString closedWhenText(const WorkThread& thread, const QDateTime& now);
// "You left it at 14:05", "… yesterday at …", "… on Tuesday" (six calendar days), "… on 3 March".
QString leftItText(const QDateTime& date, const QDateTime& now);
// The current day (04:00 rule) as "Monday 14 December", then " · 3 threads" unless 0.
QString dayHeaderText(int count, const QDateTime& now);
// prefix + count + noun, the noun with "s" unless the count is 1.
QString countPhrase(int count, const QString& prefix, const QString& noun);
QString showAllText(int count);
QString foldedIntoText(int count);
QString sinceText(const QDateTime& date, const QDateTime& now);
// "chat", "note" or "chat or note" for an app.
QString chatOrNoteWord(const QString& bundleID);
QString remembersTitleText(const QString& bundleID, const std::optional<QString>& lastName);
QString destinationText(const std::optional<QString>& threadTitle, const std::optional<QString>& newName);
QString unansweredRequestsText(int count, const QString& clock);
QString sentTimesText(int count, const QString& clock);
// "Window: <short app name> · ⁨<title or address>⁩", empty without a sighting.
QString windowLineText(const std::optional<Sighting>& sighting);
QString threadsYouWereInText(int count, bool thisWeek);
QString whereYouPickUpText(const std::optional<QString>& dayName);
QString moreCountText(int count, bool thisWeek);
QString youPickUpText(const std::optional<QString>& dayName);
std::optional<QString> heavyDayMorningNote(const std::optional<QString>& feeling, const std::optional<QString>& dayName);
QString closedItText(const QDateTime& date, const QDateTime& now);
// "Remembering ⁨<place>⁩", or "Remembering <short app name>" without a place.
QString rememberingText(const QString& app, const QString& bundleID, const std::optional<QString>& place);

// The rate-limit sentence, ending in "write to <address>." only when there is an address.
QString tooManyTriesText(const QString& supportAddress);

} // namespace vesk
