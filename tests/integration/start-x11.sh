#!/usr/bin/env bash
# The quick note and the which-thread question in the real program, in a test copy on a
# private X session: "vesk --testcopy note" shows the note 480 wide, typing a line and
# Return files it into the thread it goes to (one "note commit" line); "which" and
# "which2" raise the question that the resume card (560 wide) then carries. Checks the
# debug lines and the card windows on screen.
# usage: start-x11.sh <vesk binary>
set -uo pipefail
vesk=${1:?vesk binary}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo dbus-run-session openbox
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-start
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software

start_desktop

test_copy_folders
echo '{"prefs": {"setupDone": true, "openAtLogin": false}}' >"$data/state.json"
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
printf '{"threads": [{"id": "plan", "title": "Quarterly plan", "status": "open", "lastTouched": "%s", "lastLocation": {"app": "Writer", "bundleID": "org.example.writer", "title": "Plan.odt", "at": "%s"}}]}\n' \
  "$now" "$now" >"$data/threads.json"

start_test_copy

# The note: no window in front, so it goes to the thread touched last; a line with
# spaces around it is saved trimmed.
timeout 120 "$vesk" --testcopy note >>"$work/out.txt" 2>&1 || fail "handing over note failed"
wait_for_line "$log" "card note shown frame=(" || fail "no note card line"
grep -F "card note shown frame=(" "$log" | grep -qE "frame=\([-0-9]+, [-0-9]+, 480, [0-9]+\) fitting=\(480, [0-9.]+\) visible=true" \
  || fail "the note card is not 480 wide and visible"
wait_for_window 480 || fail "no note card window on screen"
# The card takes the keyboard as it shows: the typing waits for it.
card_has_keyboard() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  xwininfo -id "$focus" 2>/dev/null | grep -qE "^ *Width: 480$"
}
wait_until 300 card_has_keyboard || fail "the note card did not take the keyboard"
xdotool type --delay 20 "  call Ana  "
xdotool key Return
wait_for_line "$log" 'note commit length=8 target=plan' || fail "no note commit line for the typed note"
wait_for_line "$log" "card note close requested, open=true" || fail "the saved note did not close"
grep -q '"call Ana"' "$data/threads.json" || fail "the note was not stored in threads.json"

# The question about an app without window names, then carried by the resume card.
timeout 120 "$vesk" --testcopy which >>"$work/out.txt" 2>&1 || fail "handing over which failed"
wait_for_line "$log" "open url tolm://which" || fail "no line for which"
timeout 120 "$vesk" --testcopy resume >>"$work/out.txt" 2>&1 || fail "handing over resume failed"
wait_for_line "$log" "card resume shown frame=(" || fail "no resume card line"
grep -F "card resume shown frame=(" "$log" | grep -qE "frame=\([-0-9]+, [-0-9]+, 560, [0-9]+\) fitting=\(560, [0-9.]+\) visible=true" \
  || fail "the resume card is not 560 wide and visible"
wait_for_window 560 || fail "no resume card window on screen"

# The question about the window in front: nothing is in front in this session, so
# it asks nothing, and the program carries on.
timeout 120 "$vesk" --testcopy which2 >>"$work/out.txt" 2>&1 || fail "handing over which2 failed"
wait_for_line "$log" "open url tolm://which2" || fail "no line for which2"

kill -TERM "$pid"
wait "$pid" || fail "SIGTERM ended it with status $?"
grep -q "destroyed while one of its QML signal handlers" "$work/out.txt" && fail "a card was destroyed inside its own handler"
grep -qE "qrc:/vesk/cards/qml/.*(Error|TypeError|Unable)" "$work/out.txt" && fail "a card's QML reported an error"
no_qt_warnings "$work/out.txt"

show_logs debug.log "$log" output "$work/out.txt"
finish
