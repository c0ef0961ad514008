#!/usr/bin/env bash
# The side cards and the windows of the real program in a test copy, in a private X
# session with a window manager and a tray host: "vesk --testcopy" with morning,
# welcome, evening, setup, home, settings and close brings each up and down. Checks the
# debug lines and the windows on screen with their widths.
# usage: windows-x11.sh <vesk binary>
set -uo pipefail
vesk=${1:?vesk binary}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo dbus-run-session openbox trayer
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-windows
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software

# The "Vesk" windows that are viewable.
vesk_windows() { xdotool search --onlyvisible --name '^Vesk$' 2>/dev/null | wc -l; }
wait_for_vesk_windows() {
  for _ in $(seq 1200); do
    [ "$(vesk_windows)" -eq "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
send() { timeout 120 "$vesk" --testcopy "$1" >>"$work/out.txt" 2>&1 || fail "handing over $1 failed"; }

start_desktop with-tray

test_copy_folders
mkdir -p "$data/days"
echo '{"prefs": {"setupDone": true, "openAtLogin": false, "morningCard": false}}' >"$data/state.json"
# One open thread worked on an hour ago, so there is a place to welcome the user back to.
now=$(date -u +%s)
iso() { date -u -d "@$1" +%Y-%m-%dT%H:%M:%SZ; }
printf '{"threads": [{"id": "plan", "title": "Quarterly plan", "status": "open", "lastTouched": "%s", "lastLocation": {"app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "Budget sheet", "url": "https://example.org/plan", "at": "%s"}}]}\n' \
  "$(iso $((now - 3600)))" "$(iso $((now - 3600)))" >"$data/threads.json"
today=$(date -d '-4 hours' +%Y-%m-%d)
printf '{"entries": [{"start": "%s", "app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "Budget sheet", "url": "https://example.org/plan", "match": {"kind": "thread", "threadID": "plan", "label": "seen", "confidence": 1, "how": "rule"}, "end": "%s"}], "candidates": []}\n' \
  "$(iso $((now - 3900)))" "$(iso $((now - 3600)))" >"$data/days/$today.json"

start_test_copy

send morning
wait_for_line "$log" "card morning shown frame=(" || fail "no morning card line"
grep -F "card morning shown frame=(" "$log" | grep -qE "frame=\([-0-9]+, [-0-9]+, 400, [0-9]+\) .* visible=true" \
  || fail "the morning card is not 400 wide and visible"
wait_for_window 400 || fail "no morning card window on screen"

# While a side card shows, a welcome-back request shows nothing.
send welcome
wait_for_line "$log" "open url tolm://welcome" || fail "the welcome command was not run"
sleep 0.5
grep -qF "card welcome shown" "$log" && fail "the welcome-back card came over the morning card"

send close
wait_for_line "$log" "card morning close requested, open=true" || fail "close did not close the morning card"

send welcome
wait_for_line "$log" "card welcome shown frame=(" || fail "no welcome-back card line"
grep -F "card welcome shown frame=(" "$log" | grep -qE "frame=\([-0-9]+, [-0-9]+, 380, [0-9]+\) .* visible=true" \
  || fail "the welcome-back card is not 380 wide and visible"
wait_for_window 380 || fail "no welcome-back card window on screen"

send evening
wait_for_line "$log" "card evening shown frame=(" || fail "no evening card line"
grep -F "card evening shown frame=(" "$log" | grep -qE "frame=\([-0-9]+, [-0-9]+, 520, [0-9]+\) .* visible=true" \
  || fail "the evening card is not 520 wide and visible"
wait_for_window 520 || fail "no evening card window on screen"

base=$(vesk_windows)
send home
wait_for_vesk_windows $((base + 1)) || fail "no Home window on screen"
send settings
sleep 0.3
[ "$(vesk_windows)" -eq $((base + 1)) ] || fail "settings opened a second window"
send setup
wait_for_vesk_windows $((base + 2)) || fail "no setup window beside Home"

send close
wait_for_line "$log" "card evening close requested, open=true" || fail "close did not close the evening card"
gone=no
for _ in $(seq 1200); do
  [ "$(vesk_windows)" -le "$base" ] && { gone=yes; break; }
  sleep 0.05
done
[ "$gone" = yes ] || fail "close left the Home or setup window on screen"

kill -TERM "$pid"
wait "$pid" || fail "SIGTERM ended it with status $?"
grep -q "destroyed while one of its QML signal handlers" "$work/out.txt" && fail "a view was destroyed inside its own handler"
no_qt_warnings "$work/out.txt"

show_logs debug.log "$log" output "$work/out.txt"
finish
