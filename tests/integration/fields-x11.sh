#!/usr/bin/env bash
# A card put away or replaced while a text field inside it has the keyboard, in the real
# program on a private X session with a window manager and the accessibility bus: the
# evening card's note field, the quick note and the resume card's thread name. For each
# way the user has to close the card (its own button, a row's pick up, another card in
# its place, Escape, the card's own command again), the field gets the keyboard, words
# are typed, the card goes, and then the window system moves the keyboard on. The
# program must still answer its next command, keep what a close saves, and end cleanly
# on SIGTERM, also while the quick note's field has the keyboard; our QML prints no
# warning.
# usage: fields-x11.sh <vesk binary> <atspi find tool>
set -uo pipefail
vesk=${1:?vesk binary}
finder=${2:?atspi find tool}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo dbus-run-session openbox
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-fields
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software
# The cards are read and pressed as a screen reader finds them.
read_as_a_screen_reader

start_desktop

test_copy_folders
mkdir -p "$data/days"
echo '{"prefs": {"setupDone": true, "openAtLogin": false, "morningCard": false}}' >"$data/state.json"
now=$(date -u +%s)
. "$(dirname "$0")/card-helpers.sh"
printf '{"threads": [%s, %s]}\n' "$(thread plan "Quarterly plan" 5)" "$(thread talk "Conference talk" 30)" \
  >"$data/threads.json"
printf '{"entries": [%s, %s], "candidates": []}\n' "$(entry talk "Talk.odt" 60 30)" "$(entry plan "Plan.odt" 30 5)" \
  >"$data/days/$(date -d '-4 hours' +%Y-%m-%d).json"

start_test_copy

# Types into the field that has the keyboard, once a field has it.
type_into_field() {
  found "text" "*" 50 || { fail "$1: no field shown"; return; }
  wait_until 50 "$finder" --focused vesk "text" "*" >/dev/null 2>&1 || { fail "$1: the field did not get the keyboard"; return; }
  # What the field holds already (the thread's note) is typed over.
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
}
# After a close: the card's close was requested, and the program is alive and answers
# its next command (a notice).
# usage: still_answers <what> <card tag | replaced> <closes before>
still_answers() {
  # A card shown in place of one of its own kind replaces it without a close.
  if [ "$2" != replaced ]; then
    more_lines "card $2 close requested, open=true" "$3" || fail "$1: the $2 card did not close"
  fi
  kill -0 "$pid" 2>/dev/null || { fail "$1: the program died"; finish; }
  local before
  before=$(count "open url ")
  timeout 20 "$vesk" --testcopy notice >>"$work/out.txt" 2>&1 || fail "$1: handing over notice failed"
  more_lines "open url " "$before" || fail "$1: the program did not answer its next command"
  kill -0 "$pid" 2>/dev/null || { fail "$1: the program died after the close"; finish; }
}

# --- The evening card's note field, opened from a row's "Note" button.
open_evening_note() { # <what> <words>
  show evening evening
  point_at "push button" "Quarterly plan" "$1" || return
  # The button says "Change" once the thread has a note; its name names the thread.
  if [ -n "$(note_of plan)" ]; then
    click_found "push button" "Change note for Quarterly plan" "$1" || return
  else
    click_found "push button" "Note Quarterly plan" "$1" || return
  fi
  type_into_field "$1" "$2"
}
evening_case() { # <what> <words> <evening | replaced> <close command...>
  local what=$1 words=$2 closed=$3 closes
  shift 3
  closes=$(count "card evening close requested, open=true")
  open_evening_note "$what" "$words"
  "$@"
  still_answers "$what" "$closed" "$closes"
}
# The field loses the keyboard as the card goes: the note is saved.
evening_case "evening: Not yet" "Call Anna" evening click_found "push button" "Not yet" "Not yet"
wait_until 50 note_is plan "Call Anna" || fail "evening: Not yet: the note was not kept (\"$(note_of plan)\")"
evening_case "evening: a row's pick up" "Send slides" evening click_found "push button" "Conference talk" "pick up"
wait_until 50 note_is plan "Send slides" || fail "evening: pick up: the note was not kept (\"$(note_of plan)\")"
# The resume card puts the evening card away; it comes back when the resume card goes.
evening_case "evening: another card in its place" "Book room" evening show resume resume
wait_until 50 note_is plan "Book room" || fail "evening: replaced: the note was not kept (\"$(note_of plan)\")"
timeout 20 "$vesk" --testcopy resume >>"$work/out.txt" 2>&1 || fail "handing over resume failed"
evening_case "evening: its own command again" "Ask Ben" replaced show evening evening
wait_until 50 note_is plan "Ask Ben" || fail "evening: shown again: the note was not kept (\"$(note_of plan)\")"
xdotool key Escape
# Escape closes the field first (what it held is not written), then the card.
evening_case "evening: Escape" "Not this" evening xdotool key Escape Escape
note_is plan "Ask Ben" || fail "evening: Escape wrote the note (\"$(note_of plan)\")"

# --- The quick note's field has the keyboard as it opens.
note_case() { # <what> <close command...>
  local what=$1 closes
  shift
  closes=$(count "card note close requested, open=true")
  show note note
  type_into_field "$what" "Buy stamps"
  "$@"
  still_answers "$what" note "$closes"
}
note_case "note: Escape" xdotool key Escape
note_case "note: its own command again" timeout 20 "$vesk" --testcopy note
note_case "note: another card in its place" show resume resume
xdotool key Escape

# --- The resume card's thread name, opened from "Rename".
resume_case() { # <what> <close command...>
  local what=$1 closes
  shift
  closes=$(count "card resume close requested, open=true")
  show resume resume
  # The pencil shows while the pointer is on the thread's name: point there first and
  # wait until it is there to be found.
  point_at "push button" "Quarterly plan" "$what" || return
  found "push button" "Rename Quarterly plan" || { fail "$what: no \"Rename\" shown on the thread's name"; return; }
  click_found "push button" "Rename Quarterly plan" "$what" || return
  type_into_field "$what" " draft"
  "$@"
  still_answers "$what" resume "$closes"
}
resume_case "resume: its own command again" timeout 20 "$vesk" --testcopy resume
resume_case "resume: another card in its place" show note note
xdotool key Escape

# The program is ended while the quick note's field has the keyboard and holds words.
show note note
type_into_field "note: SIGTERM" "Buy stamps"
kill -TERM "$pid"
wait "$pid" || fail "SIGTERM ended it with status $?"
grep -q "destroyed while one of its QML signal handlers" "$work/out.txt" && fail "a card was destroyed inside its own handler"
grep -q "kept the keyboard while it was closed" "$work/out.txt" && fail "a view kept the keyboard while it was closed"
no_qt_warnings "$work/out.txt"

show_logs debug.log "$log" output "$work/out.txt"
finish
