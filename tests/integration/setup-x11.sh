#!/usr/bin/env bash
# The setup window of the real program in a test copy, in a private X session with a
# window manager: a copy that is not set up opens it at launch on the step that
# TOLM_SETUP_STEP names, "vesk --testcopy setup" shows it again with a fresh view, the
# window follows the height of each page, the keyboard walks the setup from the workday
# through the apps to "Describe my work", and none of our QML files reports anything.
# (The step before the workday signs in: the account test drives the sign-in panel.)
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
send() { timeout 120 "$vesk" --testcopy "$1" >>"$work/out.txt" 2>&1 || fail "handing over $1 failed"; }
setup_window() { vesk_windows | head -n1; }
height_of() { xwininfo -id "$1" 2>/dev/null | awk '/Height:/ {print $2}'; }
taller_than() { [ "$(height_of "$2")" -gt "$1" ]; }
# Waits (bounded) until the window's height is no longer $2; prints the new one.
wait_for_other_height() {
  local h
  for _ in $(seq 1200); do
    h=$(height_of "$1")
    [ -n "$h" ] && [ "$h" != "$2" ] && { echo "$h"; return 0; }
    sleep 0.05
  done
  echo "$2"
  return 1
}

start_desktop

test_copy_folders
echo '{"prefs": {"setupDone": false, "openAtLogin": true, "morningCard": false}}' >"$data/state.json"

# The welcome page, then what is remembered: a taller page, for which the window grows.
export TOLM_SETUP_STEP=0
start_test_copy
wait_for_setup || fail "no setup window 640 wide on screen at launch"
id=$(setup_window)
if [ -n "$id" ]; then
  xdotool windowactivate --sync "$id" 2>/dev/null
  welcome=$(height_of "$id")
  xdotool key Return
  sees=$(wait_for_other_height "$id" "$welcome") || fail "the window kept its height ($welcome) for the next page"
  [ "${sees:-0}" -gt "${welcome:-0}" ] || fail "the window did not grow for a taller page ($welcome, then $sees)"
fi

# The command shows the same window with a fresh view, on the welcome page again.
send setup
wait_for_line "$log" "open url tolm://setup" || fail "the setup command was not run"
wait_for_setup || fail "the setup command brought no setup window"
[ "$(vesk_windows | wc -l)" -eq 1 ] || fail "more than one setup window"
if [ -n "$id" ]; then
  again=$(wait_for_other_height "$id" "$sees") || fail "the window kept the height of the last page"
  [ "$again" = "$welcome" ] || fail "the fresh welcome page is $again high, was $welcome"
fi
stop_copy

# From the workday on, with the keyboard as a user types into the window in front.
rm -f "$log"
export TOLM_SETUP_STEP=3
start_test_copy
wait_for_setup || fail "no setup window on the workday step"
id=$(setup_window)
if [ -n "$id" ]; then
  xdotool windowactivate --sync "$id" 2>/dev/null
  sleep 0.3
  grep -q "com.tinyspeck.slackmacgap" "$data/settings.json" 2>/dev/null \
    && fail "the setup opened past the workday step"
  # Return presses "Continue": the apps page leaves the chat apps out as it comes.
  xdotool key Return
  wait_for_line "$data/settings.json" "com.tinyspeck.slackmacgap" || fail "Return did not reach the apps page"
  xdotool key Return
  # The next page lays out, and the window keeps at least its minimum height (bounded).
  wait_until 100 taller_than 459 "$id" || fail "the window is below its minimum height"
fi
stop_copy

grep -q '"setupDone": true' "$data/state.json" && fail "setup was marked done without finishing"
[ -e "$home/.config/autostart" ] && fail "a test copy wrote a login item"

show_logs debug.log "$log" output "$work/out.txt"
finish
