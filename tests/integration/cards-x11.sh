#!/usr/bin/env bash
# The cards of the real program in a test copy, in a private X session with a window
# manager and a tray host: "vesk --testcopy resume" shows the resume card, "vesk
# --testcopy note" replaces it with the quick note. Checks the debug lines and that
# the card windows are on screen with their widths.
# usage: cards-x11.sh <vesk binary>
set -uo pipefail
vesk=${1:?vesk binary}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo dbus-run-session openbox trayer
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-cards
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1
# Drawn in software: the GL driver under Xvfb keeps allocations the leak checker
# cannot name.
export QT_QUICK_BACKEND=software

start_desktop with-tray

test_copy_folders
echo '{"prefs": {"setupDone": true, "openAtLogin": false, "morningCard": false}}' >"$data/state.json"
# Open threads with a place and no note: the morning card offers them.
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
thread() { # id title
  printf '{"id": "%s", "title": "%s", "status": "open", "lastTouched": "%s", "lastLocation": {"app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "%s page", "at": "%s"}}' \
    "$1" "$2" "$now" "$2" "$now"
}
printf '{"threads": [%s, %s]}\n' "$(thread plan "Quarterly plan")" "$(thread talk "Conference talk")" >"$data/threads.json"

start_test_copy

timeout 20 "$vesk" --testcopy resume >>"$work/out.txt" 2>&1 || fail "handing over resume failed"
wait_for_line "$log" "card resume shown frame=(" || fail "no resume card line"
grep -F "card resume shown frame=(" "$log" | grep -qE "frame=\([-0-9]+, [-0-9]+, 560, [0-9]+\) fitting=\(560, [0-9.]+\) visible=true" \
  || fail "the resume card is not 560 wide and visible"
wait_for_window 560 || fail "no resume card window on screen"
# The tray host sits at the bottom of the screen: the card opens above its icon, on the screen.
read -r y h < <(grep -F "card resume shown frame=(" "$log" | tail -n1 | sed -E 's/.*frame=\([-0-9]+, ([-0-9]+), [0-9]+, ([0-9]+)\).*/\1 \2/')
{ [ "${y:--1}" -ge 0 ] && [ $((y + h)) -le 800 ]; } || fail "the resume card is not on the screen (y=$y, h=$h)"

timeout 20 "$vesk" --testcopy note >>"$work/out.txt" 2>&1 || fail "handing over note failed"
wait_for_line "$log" "card note shown frame=(" || fail "no note card line"
grep -qF "card resume close requested, open=true" "$log" || fail "the resume card was not closed for the note"
grep -F "card note shown frame=(" "$log" | grep -qE "frame=\([-0-9]+, [-0-9]+, 480, [0-9]+\) fitting=\(480, [0-9.]+\) visible=true" \
  || fail "the note card is not 480 wide and visible"
wait_for_window 480 || fail "no note card window on screen"

# The note key's command again closes the note.
timeout 20 "$vesk" --testcopy note >>"$work/out.txt" 2>&1 || fail "handing over the second note failed"
wait_for_line "$log" "card note close requested, open=true" || fail "the second note request did not close the note"

timeout 20 "$vesk" --testcopy morning >>"$work/out.txt" 2>&1 || fail "handing over morning failed"
wait_for_line "$log" "card morning shown frame=(" || fail "no morning card line"
sleep 0.5

kill -TERM "$pid"
wait "$pid" || fail "SIGTERM ended it with status $?"
grep -q "destroyed while one of its QML signal handlers" "$work/out.txt" && fail "a card was destroyed inside its own handler"
# Warnings of our own QML files (a binding reading a model that is not there, a binding
# loop) are faults of the cards.
grep -E "qrc:/vesk/[^ ]+\.qml:[0-9]+" "$work/out.txt" && fail "our QML reported problems"

show_logs debug.log "$log" output "$work/out.txt"
finish
