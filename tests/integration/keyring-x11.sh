#!/usr/bin/env bash
# The real program starting while the desktop's keyring does not answer (its Secret
# Service holds the name on the session bus but is stopped, as a keyring waiting on an
# unlock prompt or a hung one is): the program starts as fast as it does without one,
# answers its next command, and ends cleanly on SIGTERM although its keyring read never
# came back.
# usage: keyring-x11.sh <vesk binary>
set -uo pipefail
vesk=${1:?vesk binary}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xwininfo dbus-run-session dbus-send openbox gnome-keyring-daemon
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-keyring
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software

start_desktop
test_copy_folders
echo '{"prefs": {"setupDone": true, "openAtLogin": false, "morningCard": false}}' >"$data/state.json"

# The Secret Service of this session, with no login keyring unlocked; once it owns its
# name it is stopped, so that every call to it waits.
gnome-keyring-daemon --foreground --components=secrets >"$work/keyring.txt" 2>&1 &
keyring=$!
helpers+=("$keyring")
owns_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
wait_until 300 owns_name || { fail "the keyring did not start"; finish; }
kill -STOP "$keyring"

# A call to the keyring waits 25 s before D-Bus gives up: a start that waited on it
# would not be running within this bound.
line_wait_seconds=15
start_test_copy
if kill -0 "$pid" 2>/dev/null; then
  timeout 20 "$vesk" --testcopy notice >>"$work/out.txt" 2>&1 || fail "handing over notice failed"
  wait_for_line "$log" "open url tolm://notice" || fail "the program did not answer its next command"
  kill -TERM "$pid"
  # The keyring read still waits: the end does not.
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program within 15 s"
  wait "$pid" || fail "SIGTERM ended it with status $?"
fi
kill -CONT "$keyring"

show_logs debug.log "$log" output "$work/out.txt"
finish
