#!/usr/bin/env bash
# The Home window of the real program in a test copy, in a private X session with a
# window manager: "vesk tolm://home" opens one ordinary top-level window of at least
# 560 by 460; "vesk tolm://settings" then brings the same window to the front.
# usage: home-x11.sh <vesk binary>
set -uo pipefail
vesk=${1:?vesk binary}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo dbus-run-session openbox
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-home
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1
export QT_QUICK_BACKEND=software
# What Qt's own libraries keep at exit is theirs.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp:print_suppressions=0}

# The ids of the visible windows titled "Vesk" (bounded wait for at least one).
home_windows() {
  for _ in $(seq 100); do
    local ids
    ids=$(xdotool search --onlyvisible --name '^Vesk$' 2>/dev/null)
    [ -n "$ids" ] && { echo "$ids"; return 0; }
    sleep 0.05
  done
  return 1
}

start_desktop

test_copy_folders
echo '{"prefs": {"setupDone": true, "openAtLogin": false}}' >"$data/state.json"

start_test_copy --autostart

timeout 20 "$vesk" tolm://home >>"$work/out.txt" 2>&1 || fail "handing over tolm://home failed"
wait_for_line "$log" "open url tolm://home" || fail "no line for tolm://home"
first=$(home_windows) || fail "no Home window on screen"
[ "$(echo "$first" | wc -l)" -eq 1 ] || fail "more than one Home window: $first"
id=$(echo "$first" | head -n1)
if [ -n "$id" ]; then
  geometry=$(xwininfo -id "$id")
  width=$(echo "$geometry" | sed -nE 's/^ *Width: ([0-9]+)/\1/p')
  height=$(echo "$geometry" | sed -nE 's/^ *Height: ([0-9]+)/\1/p')
  { [ "${width:-0}" -ge 560 ] && [ "${height:-0}" -ge 460 ]; } || fail "the Home window is ${width}x${height}"
  # An ordinary top-level window: a normal window type, managed with a frame.
  xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_NORMAL" \
    || fail "the Home window is not a normal window"
  # Something else in front, then the settings command brings the same window back.
  xdotool windowminimize --sync "$id" 2>/dev/null
  timeout 20 "$vesk" tolm://settings >>"$work/out.txt" 2>&1 || fail "handing over tolm://settings failed"
  wait_for_line "$log" "open url tolm://settings" || fail "no line for tolm://settings"
  second=$(home_windows) || fail "the Home window did not come back"
  [ "$second" = "$id" ] || fail "tolm://settings showed another window ($second, was $id)"
  for _ in $(seq 100); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && break; sleep 0.05; done
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] || fail "the Home window is not in front"
fi

kill -TERM "$pid"
wait "$pid" || fail "SIGTERM ended it with status $?"

show_logs debug.log "$log" output "$work/out.txt"
finish
