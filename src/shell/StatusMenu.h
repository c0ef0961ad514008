#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace vesk {

// The status menu's entries for a state, and the on/off switch behind them.
namespace StatusMenu {

enum class Action { resume, home, closeDay, pause, pauseHour, start, forget, allow, quit, separator };

struct Entry {
    QString title; // empty for a separator
    Action action = Action::separator;
    bool operator==(const Entry&) const = default;
};

// What decides the on/off entries and the permission entry.
struct State {
    bool paused = false;
    bool offHours = false;
    bool onByHandToday = false;
    bool isOnNow = false;
    bool isWorkday = false;
    bool accessibility = false;
};

// The menu from top to bottom.
QList<Entry> entries(const State& state);

// The on/off entries alone (row 5 of the menu).
QList<Entry> switchEntries(const State& state);

// What the switch acts on.
struct Switch {
    std::function<bool()> isPaused;
    std::function<bool()> offHours;
    std::function<bool()> onByHand;        // today's by-hand mark
    std::function<void(bool)> setOnByHand; // sets the mark and saves the state
    std::function<bool()> isOnNow;
    std::function<void()> unpause;
    std::function<void()> pause; // until turned on again
    std::function<void()> applyWorkHours;
};

// Turns noting on when it is paused or off hours, else off; then re-applies the
// work hours. Returns the debug line ("switch: on", "switch: off by hand", ...).
QString startBody(const Switch& s);

} // namespace StatusMenu
} // namespace vesk
