#!/usr/bin/env bash
# Words typed into a note field are kept however the field's window goes, in the real
# program on a private X session with a window manager and the accessibility bus: the
# Home window's note line, the evening card's note and the resume card's note line, each
# open and typed into when the program is stopped with SIGTERM (as at logout or
# shutdown): it ends with status 0 and threads.json holds the note. And a card whose
# note field is open, closed by the window manager (with its key Alt+F4, or by
# _NET_CLOSE_WINDOW as a pager asks it): the card is closed as the program closes its
# cards (its close is logged), the note is in threads.json within a second, and the
# program answers its next command.
# usage: leave-x11.sh <vesk binary> <atspi find tool> <x11 window tool>
set -uo pipefail
vesk=${1:?vesk binary}
finder=${2:?atspi find tool}
x11window=${3:?x11 window tool}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo dbus-run-session openbox
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-leave
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software
read_as_a_screen_reader

start_desktop

test_copy_folders
now=$(date -u +%s)
. "$(dirname "$0")/card-helpers.sh"
. "$(dirname "$0")/note-helpers.sh"

# SIGTERM while the field is open and typed into: status 0 and the note kept.
quit_case() { # <what> <opener> <words> [earlier note]
  local what=$1 opener=$2 words=$3
  fresh_copy "${4:-}"
  start_test_copy
  "$opener" "$what" && type_into_field "$what" "$words"
  kill -TERM "$pid"
  wait "$pid" || fail "$what: SIGTERM ended it with status $?"
  note_is plan "$words" || fail "$what: the note was not kept at SIGTERM (\"$(note_of plan)\")"
  grep -E "qrc:/vesk/[^ ]+\.qml:[0-9]+" "$work/out.txt" && fail "$what: our QML reported problems"
  cat "$log" >>"$work/all.log"
}
quit_case "Home note line" open_home_note "Call Anna"
quit_case "evening note" open_evening_note "Send slides"
quit_case "resume note line" open_resume_note "Book room" "Old plan"

# The window manager closes the card that holds the open field, once the card is managed
# and has the keyboard (a manager ignores a close of a window it does not manage yet): the
# card closes as the program closes it, and the note is written within a second. The
# close comes as the user asks it with the manager's key (Alt+F4), or as a pager asks it
# (_NET_CLOSE_WINDOW, which must have gone out).
active_named() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "$1" ]; }
wm_close_case() { # <what> <opener> <card tag> <card window name> <keys | pager> <words> [earlier note]
  local what=$1 opener=$2 tag=$3 name=$4 how=$5 words=$6 closes card
  fresh_copy "${7:-}"
  start_test_copy
  closes=$(count "card $tag close requested, open=true")
  if "$opener" "$what" && type_into_field "$what" "$words"; then
    wait_until 100 active_named "$name" || fail "$what: the card \"$name\" is not the active window"
    card=$(xdotool getactivewindow 2>/dev/null)
    if [ "$how" = keys ]; then
      xdotool key alt+F4
    else
      "$x11window" --close "$card" || fail "$what: the close did not go out to the window manager"
    fi
    wait_until 5 note_is plan "$words" || fail "$what: the note was not written within a second (\"$(note_of plan)\")"
    more_lines "card $tag close requested, open=true" "$closes" || fail "$what: the card's close was not logged"
    kill -0 "$pid" 2>/dev/null || fail "$what: the program died"
    local before
    before=$(count "open url ")
    timeout 20 "$vesk" --testcopy notice >>"$work/out.txt" 2>&1 || fail "$what: handing over notice failed"
    more_lines "open url " "$before" || fail "$what: the program did not answer its next command"
  fi
  kill -TERM "$pid"
  wait "$pid" || fail "$what: SIGTERM ended it with status $?"
  note_is plan "$words" || fail "$what: the note was not kept (\"$(note_of plan)\")"
  grep -E "qrc:/vesk/[^ ]+\.qml:[0-9]+" "$work/out.txt" && fail "$what: our QML reported problems"
  cat "$log" >>"$work/all.log"
}
wm_close_case "evening card closed with the manager's key" open_evening_note evening "Before you go" keys "Ask Ben"
wm_close_case "resume card closed by a pager" open_resume_note resume "Vesk" pager "Print notes" "Old plan"

show_logs debug.log "$work/all.log" output "$work/out.txt"
finish
