#!/usr/bin/env bash
# The program in a real X session: a private Xvfb and session bus, once with a tray
# host (trayer) and once without. Checks that it comes up and logs its launch, that a
# second launch hands "tolm://home" over and exits 0, that the note key reaches the
# note action, and that SIGTERM ends it cleanly. Then runs the key tests in the same
# session.
# Last, with a window manager, the seen log fills while two windows take turns in front,
# and the quick note opened by its key over one of them gives it the keyboard back.
# usage: spine-x11.sh <vesk binary> <key test binary> <window tool>
set -uo pipefail
vesk=${1:?vesk binary}
keytests=${2:?key test binary}
window=${3:?window tool}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool dbus-run-session trayer openbox
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-spine
export QT_QPA_PLATFORM=xcb
# Cards are drawn in software: the GL driver under Xvfb keeps allocations the leak
# checker cannot name, and this test looks at the program, not at its pixels.
export QT_QUICK_BACKEND=software

# Waits for log lines give up after 40 s here: this script waits for many lines in two
# runs, and a program that never answers should fail before the test's time limit.
line_wait_seconds=40

run_case() {
  local name=$1 tray=$2
  local home="$work/$name"
  mkdir -p "$home/run" && chmod 700 "$home/run"
  local log="$home/.local/share/Halvorn/debug.log"
  local tray_pid=""
  if [ "$tray" = yes ]; then
    trayer --expand false >/dev/null 2>&1 &
    tray_pid=$!
    helpers+=("$tray_pid")
    sleep 0.5
  fi

  (
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
    unset TOLM_DATA_DIR
    "$vesk" >"$home/out.txt" 2>&1 &
    echo $! >"$home/pid"
    wait $!
    echo $? >"$home/status"
  ) &
  for _ in $(seq 1200); do [ -s "$home/pid" ] && break; sleep 0.05; done
  local pid
  pid=$(cat "$home/pid")

  wait_for_line "$log" "launched by hand" || fail "$name: no launch line"
  wait_for_line "$log" "shortcut registered: control option space" || fail "$name: note key not registered"
  if [ "$tray" = no ]; then
    grep -qF "no status area" "$log" || fail "$name: no word about the missing status area"
  elif grep -qF "no status area" "$log"; then
    fail "$name: the tray host was not found"
  fi

  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" \
    timeout 120 "$vesk" "tolm://home?code=not-for-the-log" >>"$home/out.txt" 2>&1
  local second=$?
  [ "$second" -eq 0 ] || fail "$name: second launch ended with $second"
  wait_for_line "$log" "open url tolm://home" || fail "$name: the running program did not get tolm://home"
  grep -qF "not-for-the-log" "$log" && fail "$name: the query reached the log"

  xdotool key ctrl+alt+space
  wait_for_line "$log" "card note shown" || fail "$name: the note key did not reach the note action"

  kill -TERM "$pid"
  for _ in $(seq 1200); do [ -s "$home/status" ] && break; sleep 0.05; done
  local status
  status=$(cat "$home/status" 2>/dev/null || echo none)
  [ "$status" = 0 ] || fail "$name: SIGTERM ended it with status $status"
  wait_for_line "$log" "stopping on signal 15" || fail "$name: no stop line"
  no_qt_warnings "$home/out.txt" "$name"
  [ -n "$tray_pid" ] && kill "$tray_pid" 2>/dev/null
  show_logs "$name debug.log" "$log" "$name output" "$home/out.txt"
}

run_case with-tray yes
run_case without-tray no

# The quick note opened by its key over another program's window <window>, put away
# with Escape and then saved: each time that window has the keyboard again, as the
# window manager's active window and as the X input focus, never the root window.
# usage: note_gives_keyboard_back <home> <debug log> <window>
note_gives_keyboard_back() {
  local home=$1 log=$2 other=$3 ending shown closed asked
  keyboard_in() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
  note_has_keyboard() {
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    xwininfo -id "$focus" 2>/dev/null | grep -qE "^ *Width: 480$"
  }
  lines_with() { grep -cF -- "$1" "$log" 2>/dev/null; }
  more_than() { [ "$(lines_with "$1")" -gt "$2" ]; }
  wait_for_line "$log" "shortcut registered: control option space" || { fail "note: the note key is not registered"; return; }
  for ending in Escape save; do
    xdotool windowactivate "$other" 2>/dev/null
    wait_until 100 keyboard_in "$other" || fail "note: the window did not take the keyboard before the note ($ending)"
    shown=$(lines_with "card note shown frame=(")
    closed=$(lines_with "card note close requested, open=true")
    xdotool key ctrl+alt+space
    wait_until 200 more_than "card note shown frame=(" "$shown" || { fail "note: the key showed no note ($ending)"; return; }
    wait_until 200 note_has_keyboard || fail "note: the note did not take the keyboard ($ending)"
    if [ "$ending" = Escape ]; then
      xdotool key Escape
    else
      # The window is in no thread: Return asks where the note goes, Ctrl+1 picks the
      # first thread, Return saves. The choices answer Ctrl+1 once they show: until the
      # note is saved to the thread, Ctrl+1 and Return again (a Return before the pick
      # only asks again).
      xdotool type --delay 20 "check the totals"
      asked=$(lines_with 'note commit length=16 target=nil')
      xdotool key Return
      wait_until 100 more_than 'note commit length=16 target=nil' "$asked" \
        || { fail "note: Return did not ask where the note goes"; return; }
      for _ in $(seq 10); do
        xdotool key ctrl+1 Return
        wait_until 10 more_than 'note commit length=16 target=tax' 0 && break
      done
    fi
    wait_until 200 more_than "card note close requested, open=true" "$closed" || fail "note: the note did not close ($ending)"
    wait_until 100 keyboard_in "$other" \
      || fail "note: after the note ($ending) the active window is $(xdotool getactivewindow 2>/dev/null) and the keyboard on $(xdotool getwindowfocus 2>/dev/null), not $other"
  done
  grep -qF '"check the totals"' "$home/.local/share/Halvorn/threads.json" || fail "note: the saved note is not in threads.json"
}

# The seen log: a window manager, setup done, two windows brought to the front in turn;
# then the quick note by its key over one of them gives it the keyboard back.
seen_case() {
  local home="$work/seen"
  mkdir -p "$home/run" "$home/.local/share/Halvorn" && chmod 700 "$home/run"
  # Every day a workday from midnight, so the work hours never stop the noting.
  echo '{"prefs": {"setupDone": true, "openAtLogin": false, "workdays": [1, 2, 3, 4, 5, 6, 7], "startTime": "00:00", "stopTime": "23:59"}}' \
    >"$home/.local/share/Halvorn/state.json"
  # An open thread for the quick note to go to.
  echo '{"threads": [{"id": "tax", "title": "Tax return", "status": "open"}]}' >"$home/.local/share/Halvorn/threads.json"
  local log="$home/.local/share/Halvorn/debug.log"
  openbox >/dev/null 2>&1 &
  helpers+=($!)
  sleep 0.5
  "$window" --title "Quarterly plan draft" --class editor,Editor >"$home/a.id" &
  helpers+=($!)
  "$window" --title "Budget review notes" --class notes,Notes >"$home/b.id" &
  helpers+=($!)
  for _ in $(seq 1200); do [ -s "$home/a.id" ] && [ -s "$home/b.id" ] && break; sleep 0.05; done
  local a b
  a=$(head -n1 "$home/a.id")
  b=$(head -n1 "$home/b.id")
  (
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
    unset TOLM_DATA_DIR
    exec "$vesk" --autostart >"$home/out.txt" 2>&1
  ) &
  local pid=$!
  wait_for_line "$log" "launched at login or by a link" || fail "seen: no launch line"
  # Each stays in front for more than the shortest visit that is kept (2 seconds).
  for w in "$a" "$b" "$a" "$b"; do
    xdotool windowactivate "$w" 2>/dev/null
    sleep 2.6
  done
  local seen
  seen=$(cat "$home/.local/share/Halvorn/seen/"*.jsonl 2>/dev/null)
  echo "$seen" | grep -qF "Quarterly plan draft" || fail "seen: the first window is not in the seen log"
  echo "$seen" | grep -qF "Budget review notes" || fail "seen: the second window is not in the seen log"
  note_gives_keyboard_back "$home" "$log" "$a"
  kill -TERM "$pid"
  wait "$pid" || fail "seen: SIGTERM ended it with status $?"
  if logs_wanted; then
    echo "--- seen log"; echo "$seen"; echo "--- seen debug.log"; cat "$log"; cat "$home/out.txt"
  fi
}
seen_case

"$keytests" || failures=$((failures + 1))

finish
