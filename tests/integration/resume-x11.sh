#!/usr/bin/env bash
# The resume card of the real program in a test copy over a data folder with threads
# and today's entries: "vesk --testcopy resume" shows the card with the hero, "Also
# open" and the link, taller than the card of an empty folder. The card's window is
# saved as build/screens/cards/resume-testcopy.png to be looked at.
# usage: resume-x11.sh <vesk binary> <screens folder>
set -uo pipefail
vesk=${1:?vesk binary}
screens=${2:?screens folder}

. "$(dirname "$0")/session-helpers.sh"
require_tools Xvfb xdotool xwininfo xwd convert dbus-run-session openbox trayer
own_session_bus "$@"
. "$(dirname "$0")/private-xvfb.sh" vesk-resume
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software

start_desktop with-tray
use_home "$work/home"

# Writes the card's height in a test copy of the given folder to $work/height, and
# saves the card's window as the given image.
card_height() {
  local data=$1
  local log="$data/debug.log"
  export TOLM_DATA_DIR="$data"
  "$vesk" >>"$work/out.txt" 2>&1 &
  local pid=$!
  wait_for_line "$log" "test copy running on" || fail "the test copy of $data did not start"
  timeout 120 "$vesk" --testcopy resume >>"$work/out.txt" 2>&1 || fail "handing over resume failed"
  wait_for_line "$log" "card resume shown frame=(" || fail "no resume card line for $data"
  sleep 0.5
  if [ -n "${2:-}" ]; then
    local id
    id=$(xdotool search --onlyvisible --name "" 2>/dev/null | while read -r w; do
      xwininfo -id "$w" 2>/dev/null | grep -qE "Width: 560" && echo "$w"; done | head -n1)
    [ -n "$id" ] && xwd -silent -id "$id" | convert xwd:- "$2" 2>/dev/null
  fi
  grep -F "card resume shown frame=(" "$log" | tail -n1 \
    | sed -E 's/.*frame=\([-0-9]+, [-0-9]+, 560, ([0-9]+)\).*/\1/' >"$work/height"
  # A second request closes the card again.
  timeout 120 "$vesk" --testcopy resume >>"$work/out.txt" 2>&1 || fail "handing over the second resume failed"
  wait_for_line "$log" "card resume close requested, open=true" || fail "the second request did not close the card"
  kill -TERM "$pid"
  wait "$pid" || fail "SIGTERM ended it with status $?"
}

empty="$work/empty"
mkdir -p "$empty"
echo '{"prefs": {"setupDone": true, "openAtLogin": false}}' >"$empty/state.json"

full="$work/full"
mkdir -p "$full/days"
echo '{"prefs": {"setupDone": true, "openAtLogin": false}}' >"$full/state.json"
now=$(date -u +%s)
iso() { date -u -d "@$1" +%Y-%m-%dT%H:%M:%SZ; }
thread() { # id title minutes-ago
  printf '{"id": "%s", "title": "%s", "status": "open", "lastTouched": "%s", "lastLocation": {"app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "%s page", "url": "https://example.org/%s", "at": "%s"}}' \
    "$1" "$2" "$(iso $((now - $3 * 60)))" "$2" "$1" "$(iso $((now - $3 * 60)))"
}
printf '{"threads": [%s, %s, %s, %s]}\n' "$(thread plan "Quarterly plan" 5)" "$(thread hire "Hiring a designer" 60)" \
  "$(thread talk "Conference talk" 120)" "$(thread tax "Tax return" 240)" >"$full/threads.json"
entry() { # thread-or-empty title start-minutes-ago end-minutes-ago
  local match='{"kind": "unknown", "label": "seen", "confidence": 0, "how": "ai"}'
  [ -n "$1" ] && match="{\"kind\": \"thread\", \"threadID\": \"$1\", \"label\": \"seen\", \"confidence\": 1, \"how\": \"rule\"}"
  printf '{"start": "%s", "app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "%s", "url": "https://example.org/%s", "match": %s, "end": "%s"}' \
    "$(iso $((now - $3 * 60)))" "$2" "${2// /-}" "$match" "$(iso $((now - $4 * 60)))"
}
today=$(date -d '-4 hours' +%Y-%m-%d)
printf '{"entries": [%s, %s, %s], "candidates": []}\n' "$(entry plan "Budget sheet" 30 20)" \
  "$(entry "" "Loose notes" 20 15)" "$(entry plan "Summary draft" 15 5)" >"$full/days/$today.json"

card_height "$empty"
empty_h=$(cat "$work/height")
mkdir -p "$screens/cards"
card_height "$full" "$screens/cards/resume-testcopy.png"
full_h=$(cat "$work/height")
echo "resume-x11: card height $empty_h without threads, $full_h with them"
{ [ -n "$empty_h" ] && [ -n "$full_h" ] && [ "$full_h" -gt $((empty_h + 150)) ]; } \
  || fail "the card with four threads is not taller than the empty one by their rows ($empty_h, $full_h)"
grep -q "ResumeView.qml" "$work/out.txt" && fail "the card's QML reported problems"
no_qt_warnings "$work/out.txt"

show_logs output "$work/out.txt"
finish
