#!/usr/bin/env bash
# A long, unlucky browsing session around the running program, to find what its
# accessibility reads cannot stand: Debian's firefox-esr and chromium in a private desktop
# session with accessibility on, the program started as at login, and for the given time
# a random walk of what a user does to browsers while they are read: pages handed to the
# running browser by a second browser process, private windows opened and closed, tabs
# closed and switched, windows raised, a whole browser quit and started again, the
# pointer moved. Not part of the test suite: run it by hand against a sanitized build.
#
#   tools/soak/atspi-soak.sh <vesk binary> <window tool> [minutes] [seed]
#
# It stops at the first sanitizer report, crash or exit of the program, and prints the
# steps it took, the time and the program's output around a report. Exit status 0 when
# the time ran out with no report.
set -uo pipefail
vesk=${1:?vesk binary}
window=${2:?window tool (vesk_x11window)}
minutes=${3:-120}
seed=${4:-$$}
vesk=$(realpath "$vesk")
window=$(realpath "$window")
here=$(cd "$(dirname "$0")" && pwd)
session="$here/../../tests/integration/run-atspi-session.sh"

if [ "${VESK_IN_ATSPI_SESSION:-}" != 1 ]; then
  exec "$session" "$0" "$vesk" "$window" "$minutes" "$seed"
fi

. "$here/../../tests/integration/session-helpers.sh"
require_tools python3 dbus-send xdotool firefox-esr chromium
open_work "$XDG_RUNTIME_DIR/soak-XXXXXX"
RANDOM=$seed
# Sanitizers: report and stop at the first error; the program's output is kept whole.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0:die_after_fork=0:suppressions=$here/tsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pages=()
for i in $(seq 12); do pages+=("page$i.html" "Soak page $i"); done
serve_pages "${pages[@]}"
accessibility_on

use_home "$work/home"
data="$HOME/.local/share/Halvorn"
browser_test_data
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
echo "{\"threads\": [{\"id\": \"soak\", \"title\": \"Soak\", \"status\": \"open\", \"lastTouched\": \"$now\"}]}" \
  >"$data/threads.json"
start_at_login
open_notes_window

ffprofile="$work/firefox"
quiet_firefox_profile "$ffprofile" soak firefox-esr
chromium_args=(--force-renderer-accessibility --no-first-run --no-default-browser-check --password-store=basic
  --disable-background-networking --disable-sync --disable-component-update --disable-default-apps
  --user-data-dir="$work/chromium")
[ "$(id -u)" = 0 ] && chromium_args+=(--no-sandbox)

page() { echo "http://localhost:$port/page$((RANDOM % 12 + 1)).html"; }
# Each browser runs as one process started here, its id in firefox_pid or chromium_pid,
# never bounded in time: it stays until the walk quits it. While it runs, a second start
# of the same browser hands its address to it and ends at once; that short start is
# bounded, so a browser that hangs on the hand-over cannot stop the walk. Nothing else
# of the user's is ever ended: only these ids.
firefox_pid=""
chromium_pid=""
# True while the process runs: an ended child not yet waited for is no longer running.
runs() { [ -n "$1" ] && [ -r "/proc/$1/stat" ] && [ "$(sed -n 's/.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
firefox_open() {
  if runs "$firefox_pid"; then
    timeout 30 firefox-esr "$@" >>"$work/firefox.txt" 2>&1 &
  else
    firefox-esr --new-instance "$@" >>"$work/firefox.txt" 2>&1 &
    firefox_pid=$!
    helpers+=("$firefox_pid")
  fi
}
chromium_open() {
  if runs "$chromium_pid"; then
    timeout 30 chromium "${chromium_args[@]}" "$@" >>"$work/chromium.txt" 2>&1 &
  else
    chromium "${chromium_args[@]}" "$@" >>"$work/chromium.txt" 2>&1 &
    chromium_pid=$!
    helpers+=("$chromium_pid")
  fi
}
# Ends the browser started here by its id and waits (bounded) until it has gone, so that
# the next start does not meet it still closing ("Close Firefox").
quit_browser() {
  local pid=$1
  runs "$pid" || return 0
  kill -TERM "$pid" 2>/dev/null
  wait_until 100 eval '! runs "$pid"' || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}
windows_of() { xdotool search --onlyvisible --class "$1" 2>/dev/null; }
random_window_of() {
  local list
  mapfile -t list < <(windows_of "$1")
  [ ${#list[@]} -gt 0 ] && echo "${list[RANDOM % ${#list[@]}]}"
}
key_in() {
  local w
  w=$(random_window_of "$1") || return 0
  [ -n "$w" ] || return 0
  front "$w" && timeout 10 xdotool key --clearmodifiers "$2" 2>/dev/null
}
raise() {
  local w
  w=$(random_window_of "$1") || return 0
  [ -n "$w" ] && front "$w"
}

# A report, a crash or an exit of the program ends the walk. With SOAK_KEEP_GOING=1 the
# reports of ThreadSanitizer do not (run with halt_on_error=0): their summaries are
# counted at the end.
report() {
  local reports="ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|malloc\(\)|double free|Segmentation"
  [ "${SOAK_KEEP_GOING:-}" = 1 ] || reports="$reports|WARNING: ThreadSanitizer"
  grep -qE "$reports" "$work/vesk.txt"
}

firefox_open "$(page)"
chromium_open "$(page)"
wait_until 300 sh -c 'xdotool search --onlyvisible --class firefox >/dev/null && xdotool search --onlyvisible --class chromium >/dev/null' \
  || echo "atspi-soak: the browsers showed no window yet; walking anyway"

started=$(date +%s)
deadline=$((started + minutes * 60))
steps=0
outcome="time ran out with no report"
actions=(ff_tab ff_tab ff_tab ff_private ff_close ff_switch ch_tab ch_tab ch_incognito ch_close ch_switch
  raise_ff raise_ch raise_notes pointer quit_restart)
while [ "$(date +%s)" -lt "$deadline" ]; do
  steps=$((steps + 1))
  action=${actions[RANDOM % ${#actions[@]}]}
  case $action in
    ff_tab) firefox_open "$(page)" ;;
    ff_private) firefox_open --private-window "$(page)" ;;
    ff_close) key_in firefox ctrl+w ;;
    ff_switch) key_in firefox ctrl+Tab ;;
    ch_tab) chromium_open "$(page)" ;;
    ch_incognito) chromium_open --incognito "$(page)" ;;
    ch_close) key_in chromium ctrl+w ;;
    ch_switch) key_in chromium ctrl+Tab ;;
    raise_ff) raise firefox ;;
    raise_ch) raise chromium ;;
    raise_notes) front "$notes" ;;
    pointer) xdotool mousemove_relative -- $((RANDOM % 40 - 20)) $((RANDOM % 40 - 20)) 2>/dev/null ;;
    quit_restart)
      # Seldom: a whole browser goes and comes back, its application leaving the bus.
      if [ $((RANDOM % 6)) -eq 0 ]; then
        if [ $((RANDOM % 2)) -eq 0 ]; then
          quit_browser "$firefox_pid"; firefox_open "$(page)"
        else
          quit_browser "$chromium_pid"; chromium_open "$(page)"
        fi
      fi
      ;;
  esac
  # Browsers that were closed by their last tab come back.
  [ -z "$(windows_of firefox)" ] && [ $((RANDOM % 3)) -eq 0 ] && firefox_open "$(page)"
  [ -z "$(windows_of chromium)" ] && [ $((RANDOM % 3)) -eq 0 ] && chromium_open "$(page)"
  sleep "0.$((RANDOM % 9 + 1))"
  [ $((steps % 5)) -eq 0 ] && sleep 1.5
  if report; then
    outcome="a report after $steps steps"
    break
  fi
  if ! kill -0 "$vesk_pid" 2>/dev/null; then
    outcome="the program ended after $steps steps"
    break
  fi
  [ $((steps % 100)) -eq 0 ] && echo "atspi-soak: $steps steps, $((($(date +%s) - started) / 60)) min, $(seen | wc -l) visits noted"
done
elapsed=$((($(date +%s) - started) / 60))
if grep -q "^SUMMARY: ThreadSanitizer" "$work/vesk.txt"; then
  echo "atspi-soak: ThreadSanitizer reports, by place:"
  grep "^SUMMARY: ThreadSanitizer" "$work/vesk.txt" | sort | uniq -c
fi
visits=$(seen | wc -l)
addresses=$(seen | grep -c '"url":"' || true)
firefox_pages=$(seen | grep '"bundleID":"org.mozilla.firefox"' | grep -c '"url":"' || true)
chromium_pages=$(seen | grep '"bundleID":"org.chromium.Chromium"' | grep -c '"url":"' || true)
echo "atspi-soak: $outcome; $steps steps in $elapsed min (seed $seed); $visits visits noted, $addresses with an address" \
  "($firefox_pages in Firefox, $chromium_pages in Chromium)"
quit_browser "$firefox_pid"
quit_browser "$chromium_pid"
if [ "$outcome" != "time ran out with no report" ]; then
  echo "--- program output"; cat "$work/vesk.txt"
  echo "--- debug.log (last 40 lines)"; tail -n 40 "$data/debug.log"
  exit 1
fi
kill -TERM "$vesk_pid" 2>/dev/null
wait "$vesk_pid" 2>/dev/null
if report; then
  echo "atspi-soak: a report at exit"; cat "$work/vesk.txt"
  exit 1
fi
exit 0
