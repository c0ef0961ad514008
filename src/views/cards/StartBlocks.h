#pragma once

#include "model/DayEntry.h"
#include "model/WorkThread.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The texts and choices of the blocks that the morning and welcome-back cards share:
// the pick-up block, the list of other threads, its rows and the footer buttons. Plain
// values in, plain values out; the cards' models call them on every drawing.
namespace StartBlocks {

enum class Card { morning, welcome };

// "Pick up in " and the app name, or "Pick up" when the name is empty.
QString pickUpLabel(const QString& appName);

// The list title: "Also open" in the morning, "Also today" after a break.
QString listTitle(Card card);
// The threads the list shows: the morning's every offered thread after the first;
// after a break the first two of the given list.
QList<WorkThread> listThreads(Card card, const QList<WorkThread>& threads);

// The line under a row's title: the short name of the last place's app; none without
// a last place.
std::optional<QString> rowSub(const WorkThread& thread);
// The row's hover text: the last place's text in the morning; none after a break.
std::optional<QString> rowHelp(Card card, const WorkThread& thread);
// The note under a morning row; none after a break or without a note.
std::optional<QString> rowNote(Card card, const WorkThread& thread);

// The morning card's header and empty state.
QString morningTitle(const QString& firstName);
std::optional<QString> morningSubtitle(bool heavy, qsizetype offered);
QString morningEmptyText(const QList<WorkThread>& threads);
// The app name of the morning's pick-up button; none when the first thread has no
// last place (then there is no pick-up button).
std::optional<QString> morningPickUpApp(const std::optional<WorkThread>& first);

// The welcome-back card's away line; none for 0 minutes or fewer.
std::optional<QString> awayLine(int minutes);
// The welcome-back pick-up date: the thread's last activity over its shown tabs, else
// the start of the place before the break, else the time of the thread's last place.
std::optional<QDateTime> welcomePickUpDate(const WorkThread& thread, const QList<DayEntry>& shown,
                                           const std::optional<DayEntry>& place);
// The welcome-back pick-up button's app name: the thread's last place's app, else the
// place before the break, else empty, shortened.
QString welcomePickUpApp(const WorkThread& thread, const std::optional<DayEntry>& place);
// The bundle id the welcome-back hero's place line shows: the place before the break's.
std::optional<QString> welcomeHeroBundleID(const std::optional<DayEntry>& place);

} // namespace StartBlocks
} // namespace vesk
