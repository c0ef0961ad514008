#!/usr/bin/env bash
# The program's cards take the keyboard without taking the front from the user's window,
# in a test copy on a private X session with a window manager and the accessibility bus.
# Another program's window in no thread ("Budget sheet") is in front when the resume
# card opens: four seconds later the card still asks "Which thread is this?", and the
# question opens "This tab is part of". The quick note opened over the same window still
# says "Pick a thread" and offers "Make a thread" four seconds later. The seen log holds
# the window as one visit across both cards.
# usage: keys-x11.sh <vesk binary> <window tool> <atspi find tool>
set -uo pipefail
vesk=${1:?vesk binary}
window=${2:?window tool}
finder=${3:?atspi find tool}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo dbus-run-session openbox
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-keys
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software
# The cards are read and pressed as a screen reader finds them.
read_as_a_screen_reader

start_desktop

test_copy_folders
# Every hour of every day is work time, so the window in front is noted.
echo '{"prefs": {"setupDone": true, "openAtLogin": false, "workdays": [1, 2, 3, 4, 5, 6, 7], "startTime": "00:00", "stopTime": "23:59"}}' \
  >"$data/state.json"
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
# An open thread touched a moment ago: the quick note's fallback, were the window lost.
printf '{"threads": [{"id": "plan", "title": "Quarterly plan", "status": "open", "lastTouched": "%s", "lastLocation": {"app": "Writer", "bundleID": "org.example.writer", "title": "Plan.odt", "at": "%s"}}]}\n' \
  "$now" "$now" >"$data/threads.json"
# The sorter's earlier answer for the sheet: in no thread. (This session has no key for
# the AI, and a question that failed would leave the place quiet.)
printf '{"Sheets|budget sheet": {"match": {"kind": "unknown", "label": "seen", "confidence": 0, "how": "claude"}, "at": "%s", "threads": "v2|plan|closed:"}}\n' \
  "$now" >"$data/answers.json"

"$window" --title "Budget sheet" --class sheets,Sheets >"$work/sheet.id" &
helpers+=($!)
wait_until 100 test -s "$work/sheet.id" || fail "no sheet window"
sheet=$(head -n1 "$work/sheet.id")
open_notes_window

start_test_copy
front "$sheet"
# The program notes the sheet and sorts it into no thread.
sleep 3

# The visit must span every card, from before the first to the switch at the end.
cards_began=$(date -u +%s)
timeout 120 "$vesk" --testcopy resume >>"$work/out.txt" 2>&1 || fail "handing over resume failed"
wait_for_line "$log" "card resume shown frame=(" || fail "no resume card line"
wait_for_window 560 || fail "no resume card window on screen"
# A build that speaks to the hosted backend (the debug build, with the stand-in's
# address) and has no account shows "You are signed out" in the band, which outranks
# the question; the card's questions are then driven in-process (spine_gui_tests'
# Keyboard cases), and here the band must keep its line while the sheet's visit goes on.
if found "push button" "Sign in" 10; then
  echo "keys-x11: this build has the hosted backend and no account: the band says \"You are signed out\""
  sleep 4
  found "push button" "Sign in" 10 || fail "after 4 s the resume card's band changed"
else
  found "push button" "Which thread is this?" || fail "the resume card does not ask which thread the sheet is"
  sleep 4
  found "push button" "Which thread is this?" 10 || fail "after 4 s the resume card no longer asks which thread the sheet is"
  click_found "push button" "Which thread is this?"
  found label "This tab is part of" || fail "the question did not open \"This tab is part of\""
fi
xdotool key Escape
wait_for_line "$log" "card resume close requested, open=true" || fail "Escape did not close the resume card"

front "$sheet"
sleep 1
timeout 120 "$vesk" --testcopy note >>"$work/out.txt" 2>&1 || fail "handing over note failed"
wait_for_line "$log" "card note shown frame=(" || fail "no note card line"
wait_for_window 480 || fail "no note card window on screen"
sleep 4
found "push button" "Goes to Pick a thread" 10 || fail "after 4 s the quick note no longer says \"Pick a thread\""
found "push button" "Make a thread" 10 || fail "after 4 s the quick note no longer offers \"Make a thread\""
xdotool key Escape
wait_for_line "$log" "card note close requested, open=true" || fail "Escape did not close the quick note"

# Back in the sheet, then another window: the sheet's visit closes.
front "$sheet"
sleep 2
switched=$(date -u +%s)
front "$notes"
# The sheet's visits as "<count> <first start> <last end>", in seconds.
sheet_visits() {
  seen | grep -F '"title":"Budget sheet"' | python3 -c 'import json,sys,datetime
t = lambda s: int(datetime.datetime.strptime(s, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc).timestamp())
v = [json.loads(line) for line in sys.stdin if line.strip()]
print(len(v), t(v[0]["start"]) if v else 0, t(v[-1]["end"]) if v else 0)'
}
# Written once another window is in front: a visit that ends with the switch.
sheet_closed() { read -r _ _ last < <(sheet_visits); [ "${last:-0}" -ge $((switched - 1)) ]; }
wait_until 100 sheet_closed || fail "the sheet's visit was not noted once another window came to the front"
read -r visits began ended < <(sheet_visits)
[ "$visits" = 1 ] || fail "the seen log holds $visits visits of the sheet, not one across the cards"
[ "${began:-0}" -gt 0 ] && [ "$began" -le "$cards_began" ] \
  || fail "the sheet's visit ($began to $ended) does not span the cards ($cards_began to $switched)"

kill -TERM "$pid"
wait "$pid" || fail "SIGTERM ended it with status $?"
no_qt_warnings "$work/out.txt"

show_logs debug.log "$log" seen <(seen) output "$work/out.txt"
finish
