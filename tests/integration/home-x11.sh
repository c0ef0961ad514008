#!/usr/bin/env bash
# The Home window of the real program in a test copy, inside a private session with the
# accessibility bus (run-atspi-session.sh): "vesk tolm://home" opens one ordinary
# top-level window of at least 560 by 460 on threads of today, closed ones and places
# in no thread; every tab of the sidebar is chosen with the real pointer; "vesk
# --testcopy settings" then brings the same window to the front. Our QML reports no
# problem on the way. By key: a thread closed and reopened from its row (the keyboard
# follows it to its open row), and the trash's menu, which a screen reader finds and
# Escape leaves for the trash again.
# usage: run-atspi-session.sh home-x11.sh <vesk binary> <atspi find tool>
set -uo pipefail
vesk=${1:?vesk binary}
finder=${2:?atspi find tool}

. "$(dirname "$0")/session-helpers.sh"
require_tools xdotool xwininfo xprop python3
open_work /tmp/vesk-home-XXXXXX

export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# What Qt's own libraries keep at exit is theirs.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp:print_suppressions=0}

# The ids of the visible windows titled "Vesk" (bounded wait for at least one).
home_windows() {
  for _ in $(seq 1200); do
    local ids
    ids=$(xdotool search --onlyvisible --name '^Vesk$' 2>/dev/null)
    [ -n "$ids" ] && { echo "$ids"; return 0; }
    sleep 0.05
  done
  return 1
}

# The status threads.json holds for a thread.
stored_status() {
  python3 -c 'import json,sys
for t in json.load(open(sys.argv[1]))["threads"]:
    if t["id"] == sys.argv[2]: print(t.get("status", ""))' "$data/threads.json" "$1" 2>/dev/null
}
status_is() { [ "$(stored_status "$1")" = "$2" ]; }
# Whether the keyboard is on a control of that name.
focus_is_named() { [ "$(focus_now | head -n1 | cut -d'|' -f2)" = "$1" ]; }
# Whether the row of "Quarterly plan" offers "Reopen" among its named actions.
reopens_plan() { "$finder" --actions vesk "push button" "Quarterly plan" 2>/dev/null | grep -qx "Reopen"; }

# Whether the sidebar's row of this tab is the chosen one (a radio button, checked and
# selected).
chosen() { "$finder" --selected vesk "radio button" "$1" >/dev/null 2>&1; }
# Clicks the sidebar's row of a tab, found through AT-SPI (bounded wait), and waits
# until the tab is chosen.
choose_tab() {
  click_found "radio button" "$1" "the sidebar" || return 1
  wait_until 300 chosen "$1" || fail "a click on \"$1\" did not choose its tab"
}

# The walk takes minutes: at a real hour it could cross the half hour before the workday
# (the sidebar's switch changes its name and the page its stops under the keyboard).
noon_clock
test_copy_folders
echo '{"prefs": {"setupDone": true, "openAtLogin": false, "morningCard": false}}' >"$data/state.json"
# Two open threads with a place, one closed this month; today's day file puts time on
# both open ones and on a place in no thread.
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
earlier=$(date -u -d '-20 minutes' +%Y-%m-%dT%H:%M:%SZ)
closed=$(date -u -d '-1 day' +%Y-%m-%dT%H:%M:%SZ)
day=$(date -d '-4 hours' +%Y-%m-%d)
thread() { # id title status
  printf '{"id": "%s", "title": "%s", "status": "%s", "lastTouched": "%s", "lastLocation": {"app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "%s page", "at": "%s"}%s}' \
    "$1" "$2" "$3" "$now" "$2" "$now" "$([ "$3" = closed ] && printf ', "closedAt": "%s"' "$closed")"
}
printf '{"threads": [%s, %s, %s]}\n' "$(thread plan "Quarterly plan" open)" "$(thread talk "Conference talk" open)" \
  "$(thread tax "Tax return" closed)" >"$data/threads.json"
entry() { # title thread
  local match='{"kind": "unknown", "label": "seen", "confidence": 0, "how": "none"}'
  [ -n "$2" ] && match=$(printf '{"kind": "thread", "threadID": "%s", "label": "confirmed", "confidence": 1, "how": "rule"}' "$2")
  printf '{"app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "%s", "start": "%s", "end": "%s", "match": %s}' \
    "$1" "$earlier" "$now" "$match"
}
mkdir -p "$data/days"
printf '{"entries": [%s, %s, %s], "candidates": []}\n' "$(entry "Budget sheet" plan)" "$(entry "Slides" talk)" \
  "$(entry "Lunch menu" "")" >"$data/days/$day.json"

start_test_copy --autostart

timeout 120 "$vesk" tolm://home >>"$work/out.txt" 2>&1 || fail "handing over tolm://home failed"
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

  # A thread's row as a screen reader meets it: its press, then its four named actions.
  xdotool windowactivate --sync "$id" 2>/dev/null
  actions=""
  for _ in $(seq 300); do
    actions=$("$finder" --actions vesk "push button" "Quarterly plan" 2>/dev/null) && break
    sleep 0.1
  done
  # (Every control of that name is listed, a blank line after each: the row is one of them.)
  expected="Press|Its tabs, newest first. Click one to open it.|Close|Pick up|Remove from Vesk|SetFocus|"
  echo "$actions" | awk 'BEGIN { RS = ""; FS = "\n" } { line = ""; for (i = 1; i <= NF; i++) line = line $i "|"; print line }' \
    | grep -qxF "$expected" || fail "the thread row's actions over AT-SPI: $(echo "$actions" | tr '\n' '|')"

  # Every page of the window, chosen as the user would, then the threads again.
  for tab in "Your days" "What Vesk remembers" "Privacy" "Settings" "Your threads"; do
    choose_tab "$tab"
  done

  # The keyboard alone, as a screen-reader user goes: each tab's row is reached with Tab
  # and chosen with Return, then Tab goes round the whole page, every stop a control that
  # shows, in view, and a screen reader names.
  xdotool windowactivate --sync "$id" 2>/dev/null
  for tab in "Your threads" "Your days" "What Vesk remembers" "Privacy" "Settings"; do
    walk_named_to "radio button|$tab|" || { fail "Tab never reached the \"$tab\" row"; continue; }
    press_named Return
    wait_until 300 chosen "$tab" || { fail "Return on the \"$tab\" row did not choose it"; continue; }
    # A page may hand the keyboard to its first field as it comes: the round starts at
    # the row, the one stop of the window that reads so.
    walk_named_to "radio button|$tab|" || { fail "Tab never came back to the \"$tab\" row"; continue; }
    chosen "$tab" || fail "the \"$tab\" row the keyboard came back to is not the chosen one: $(focus_now | head -n1)"
    row=$(focus_now)
    stops=$(go_round "$row") || fail "Tab did not come round on the \"$tab\" page: $(tail -n1 <<<"$stops")"
    echo "$stops" >"$work/walk-$tab.txt"
    [ "$(wc -l <<<"$stops")" -gt 6 ] || [ "$tab" = "Your days" ] \
      || fail "the \"$tab\" page has almost nothing the keyboard reaches: $(tr '\n' ';' <<<"$stops")"
    [ "$tab" = "What Vesk remembers" ] && check_a_tile "$stops"
    # Signed out, the settings' sign-in address is a stop like the buttons around it.
    if [ "$tab" = "Settings" ]; then
      grep -q "^text|Email|" <<<"$stops" || fail "Tab never reached the sign-in address field"
    fi
  done
  # A thread closed from its row by key: Tab from the row to its "Close", Space; the
  # thread is closed in threads.json, the keyboard stays on a named control that shows
  # (its row settles among the closed ones), and Tab goes on from there.
  walk_named_to "radio button|Your threads|" && press_named Return
  wait_until 300 chosen "Your threads" || fail "Return did not choose \"Your threads\" again"
  if walk_named_to "push button|Quarterly plan|"; then
    walk_named_to "push button|Close Quarterly plan|" || fail "Tab from the row never reached its \"Close\""
    press_named space
    wait_until 100 status_is plan closed || fail "Space on \"Close\" did not close the thread: $(stored_status plan)"
    # The row settles as a closed one: its buttons change under the keyboard.
    wait_until 100 reopens_plan || fail "the closed row never offered \"Reopen\""
    wait_until 100 named_focus >/dev/null || fail "after the close: $(named_focus)"
    before=$(focus_now)
    press_named Tab
    wait_until 100 moved_from "$before" || fail "Tab did not go on after the close: $(focus_now)"
    press_named shift+Tab
    # Reopened by key from its closed row: the keyboard follows the thread to its open
    # row, never to another thread's button.
    walk_named_to "push button|Reopen Quarterly plan|" || fail "Tab never reached \"Reopen Quarterly plan\""
    press_named Return
    wait_until 100 status_is plan open || fail "Return on \"Reopen\" did not reopen the thread: $(stored_status plan)"
    wait_until 300 focus_is_named "Quarterly plan" || fail "after \"Reopen\" the keyboard is on $(focus_now | head -n1)"
  else
    fail "Tab never reached the row of \"Quarterly plan\""
  fi
  # The trash's menu of the same row opened by key: a screen reader finds it and its
  # entry, and Escape puts the keyboard back on the trash.
  trash=""
  for _ in $(seq 12); do
    focus_is_named "Remove from Vesk Quarterly plan" && { trash=$(focus_now | head -n1); break; }
    press_named Tab
  done
  if [ -n "$trash" ]; then
    xdotool key space
    found "menu item" "Remove from Vesk" || fail "the trash's menu is not seen over AT-SPI"
    xdotool key Escape
    wait_until 300 focus_is "$trash" || fail "after Escape in the menu the keyboard is on $(focus_now | head -n1), not $trash"
    status_is plan open || fail "Escape in the menu removed the thread"
  else
    fail "Tab from the row of \"Quarterly plan\" never reached its trash"
  fi

  # Something else in front, then the settings command brings the same window back.
  xdotool windowminimize --sync "$id" 2>/dev/null
  timeout 120 "$vesk" --testcopy settings >>"$work/out.txt" 2>&1 || fail "handing over settings failed"
  wait_for_line "$log" "open url tolm://settings" || fail "no line for tolm://settings"
  second=$(home_windows) || fail "the Home window did not come back"
  [ "$second" = "$id" ] || fail "the settings command showed another window ($second, was $id)"
  for _ in $(seq 1200); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && break; sleep 0.05; done
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] || fail "the Home window is not in front"
fi

kill -TERM "$pid"
wait "$pid" || fail "SIGTERM ended it with status $?"
grep -q "destroyed while one of its QML signal handlers" "$work/out.txt" && fail "a view was destroyed inside its own handler"
# Warnings of our own QML files (a binding reading a model that is not there, a binding
# loop) are faults of the window's views.
no_qt_warnings "$work/out.txt"

show_logs debug.log "$log" output "$work/out.txt"
finish
