#!/usr/bin/env bash
# The setup window of the real program in a test copy, in a private X session with a
# window manager: a copy that is not set up opens it at launch on the step that
# TOLM_SETUP_STEP names, "vesk --testcopy setup" shows it again with a fresh view,
# and no view of the setup reports a QML error.
# usage: setup-x11.sh <vesk binary>
set -uo pipefail
vesk=${1:?vesk binary}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo dbus-run-session openbox
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-setup
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software

# The viewable "Vesk" windows.
vesk_windows() { xdotool search --onlyvisible --name '^Vesk$' 2>/dev/null; }
wait_for_setup() {
  for _ in $(seq 200); do
    for id in $(vesk_windows); do
      width=$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {print $2}')
      [ "$width" = 640 ] && return 0
    done
    sleep 0.05
  done
  return 1
}
send() { timeout 20 "$vesk" --testcopy "$1" >>"$work/out.txt" 2>&1 || fail "handing over $1 failed"; }

start_desktop

test_copy_folders
echo '{"prefs": {"setupDone": false, "openAtLogin": true, "morningCard": false}}' >"$data/state.json"
export TOLM_SETUP_STEP=3

start_test_copy
wait_for_setup || fail "no setup window 640 wide on screen at launch"

# The command shows the same window with a fresh view.
send setup
wait_for_line "$log" "open url tolm://setup" || fail "the setup command was not run"
wait_for_setup || fail "the setup command brought no setup window"
[ "$(vesk_windows | wc -l)" -eq 1 ] || fail "more than one setup window"

kill -TERM "$pid"
wait "$pid" || fail "SIGTERM ended it with status $?"
grep -E "qrc:/vesk/(setup|views/setup|account)/" "$work/out.txt" && fail "a setup view reported a QML error"
grep -q '"setupDone": true' "$data/state.json" && fail "setup was marked done without finishing"
[ -e "$home/.config/autostart" ] && fail "a test copy wrote a login item"

show_logs debug.log "$log" output "$work/out.txt"
finish
