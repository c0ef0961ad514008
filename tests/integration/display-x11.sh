#!/usr/bin/env bash
# Words typed into an open note field are kept when the display goes away under the real
# program (the X server ends, as at a logout that ends the display before it stops the
# program): the Home window's note line, the evening card's note and the resume card's
# note line, each open and typed into when the private Xvfb is killed. The program ends
# on its own with a "stopping" line, threads.json holds the note, and the program starts
# again on a new display with the note still there. And two stop signals close behind
# each other end the program as one does: status 0, the note kept.
# usage: display-x11.sh <vesk binary> <atspi find tool>
set -uo pipefail
vesk=${1:?vesk binary}
finder=${2:?atspi find tool}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo xprop dbus-run-session openbox
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-display
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software
read_as_a_screen_reader
xvfb=${helpers[0]}

# A new private Xvfb in place of one that was killed, with its window manager and the
# accessibility bus (the bus's launcher goes with the display it started on); its id in
# $xvfb.
new_display() {
  rm -f "$work/display"
  exec 5>"$work/display"
  Xvfb -displayfd 5 -noreset -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  helpers+=("$xvfb")
  for _ in $(seq 1200); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"
  start_desktop
  read_as_a_screen_reader
}

start_desktop

test_copy_folders
now=$(date -u +%s)
. "$(dirname "$0")/card-helpers.sh"
. "$(dirname "$0")/note-helpers.sh"

gone() { ! kill -0 "$pid" 2>/dev/null; }

# The display is killed while the field is open and typed into: the program ends by
# itself, says why, and the note is kept; it starts again on a new display.
display_case() { # <what> <opener> <words> [earlier note]
  local what=$1 opener=$2 words=$3 status
  fresh_copy "${4:-}"
  start_test_copy
  if "$opener" "$what" && type_into_field "$what" "$words"; then
    kill -KILL "$xvfb"
    wait_until 150 gone || fail "$what: the program went on without its display"
    wait "$pid"
    status=$?
    [ "$status" -eq 1 ] || fail "$what: the end without a display gave status $status"
    note_is plan "$words" || fail "$what: the note was not kept when the display went (\"$(note_of plan)\")"
    grep -qF "stopping: the display connection broke" "$log" || fail "$what: no stopping line"
    grep -qF "The X11 connection broke" "$work/out.txt" || fail "$what: the program did not meet the broken connection"
    new_display
    start_test_copy
    note_is plan "$words" || fail "$what: the note was lost at the next start (\"$(note_of plan)\")"
    stop_copy
  else
    kill -TERM "$pid"
    wait "$pid"
  fi
  cat "$log" >>"$work/all.log"
}
display_case "Home note line" open_home_note "Call Anna"
display_case "evening note" open_evening_note "Send slides"
display_case "resume note line" open_resume_note "Book room" "Old plan"

# Two stop signals 50 ms apart, the second during the end the first began: status 0 and
# the note kept, as with one.
twice_case() { # <round>
  fresh_copy
  start_test_copy
  if open_home_note "two stops $1" && type_into_field "two stops $1" "Ask Ben $1"; then
    kill -TERM "$pid"
    sleep 0.05
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" || fail "two stops $1: the program ended with status $?"
    note_is plan "Ask Ben $1" || fail "two stops $1: the note was not kept (\"$(note_of plan)\")"
    no_qt_warnings "$work/out.txt" "two stops $1"
  else
    kill -TERM "$pid"
    wait "$pid"
  fi
  cat "$log" >>"$work/all.log"
}
twice_case 1
twice_case 2

show_logs debug.log "$work/all.log" output "$work/out.txt"
finish
