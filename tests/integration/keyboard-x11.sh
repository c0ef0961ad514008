#!/usr/bin/env bash
# The setup and the resume card of the real program with the keyboard alone, read as a
# screen reader reads them over AT-SPI, in a private desktop session with the
# accessibility bus and an unlocked keyring, against the loopback stand-in of the backend
# on the port the program was built with.
# - The whole setup, from the welcome page to its end: on every page Tab goes round every
#   control, each one showing, inside the window and named; Return presses the focused
#   button; the accessibility switch is turned on from its button; the sign-in takes an
#   address and the code mailed to it; an app tile is a check box that Space switches.
# - The resume card over another program's window in no thread: Tab and Shift+Tab go
#   round the card and reach "Which thread is this?", whose Return opens the tab choice,
#   the heading's tab switch, whose Space unfolds its tabs, and "See tabs not in a
#   thread"; Return on a thread of the tab choice puts the window in it.
# - The resume card with every thread closed: Return on a closed thread reopens it.
# After every key, in every walk, the keyboard is on a control that shows inside its
# window and that a screen reader names.
# None of our QML files may report anything. A program built without the stand-in has no
# backend to sign in to: skipped (status 77).
# usage: run-atspi-session.sh with-keyring.sh keyboard-x11.sh <vesk binary> <atspi find tool> <backend stand-in> <its port, 0: none> <window tool>
set -uo pipefail
vesk=${1:?vesk binary}
finder=${2:?atspi find tool}
standin=${3:?backend stand-in}
port=${4:?the stand-in port the program was built with}
window=${5:?window tool}

if [ "$port" = 0 ]; then
  echo "keyboard-x11: this program was built without the backend stand-in"
  exit 77
fi

. "$(dirname "$0")/session-helpers.sh"
require_tools xdotool xwininfo
open_work /tmp/vesk-keyboard-XXXXXX
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp:print_suppressions=0}

# Whether a control with this role and name shows now.
shows() { "$finder" vesk "$1" "$2" >/dev/null 2>&1; }
# Whether the round of stops ($1) holds a stop that starts so ("role|name|").
has_stop() { awk -v stop="$2" 'index($0, stop) == 1 { found = 1 } END { exit !found }' <<<"$1"; }
has_focus() { [ -n "$(focus_now)" ]; }
# Goes round the page from where the focus stands, keeps the stops in walk-<page>.txt and
# fails for each expected stop ("role|name|") the round did not meet.
# With ROUND_KEY=BackTab it goes round the other way.
# usage: round_of <page> <expected stop>...
round_of() {
  local page=$1 start stops expected key=${ROUND_KEY:-Tab}
  shift
  # Nothing has the keyboard yet where a window opened without a field: Tab comes in.
  has_focus || { xdotool key Tab; wait_until 300 has_focus; }
  # A page that came by its button gave the keyboard to its heading, and a card opens on
  # its status line: neither is a stop of the round, Tab comes into the page.
  if [[ "$(focus_now)" == heading\|* || "$(focus_now)" == label\|* ]]; then
    start=$(focus_now)
    xdotool key Tab
    wait_until 300 moved_from "$start"
  fi
  start=$(focus_now)
  [ -n "$start" ] || { fail "$page: no control has the keyboard"; return 1; }
  named_focus >/dev/null || fail "$page: $(named_focus)"
  stops=$(printf '%s\n' "$(head -n1 <<<"$start")"; go_round "$start" "$key") \
    || { fail "$page: Tab did not come round: $(tail -n1 <<<"$stops")"; return 1; }
  echo "$stops" >"$work/walk-$page.txt"
  for expected in "$@"; do
    has_stop "$stops" "$expected" || fail "$page: Tab never reached $expected; stops: $(tr '\n' ';' <<<"$stops")"
  done
}
# Tabs to the button and presses Return on it; the keyboard is then on a named control
# that shows, unless the button closes its window ("closes").
press_with_return() {
  walk_named_to "push button|$1|" || { fail "Tab never reached \"$1\""; return 1; }
  # The last page's button closes the window, with the keyboard.
  if [ "${2:-}" = closes ]; then xdotool key Return; else press_named Return "Return on \"$1\""; fi
}
# Waits (bounded) until the page with this title shows.
page_shows() { wait_until 300 shows heading "$1" || { fail "the page \"$1\" did not come"; return 1; }; }

test_copy_folders
start_standin
now=$(date -u +%s)
iso() { date -u -d "@$1" +%Y-%m-%dT%H:%M:%SZ; }

# --- The setup, from its welcome page, in a copy that is not set up, with the session's
# accessibility switched off. An open thread is there already, so that the last page
# ends the setup with "Done".
printf '{"threads": [{"id": "plan", "title": "Quarterly plan", "status": "open", "lastTouched": "%s", "lastLocation": {"app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "Summary draft", "url": "https://example.org/summary", "at": "%s"}}]}\n' \
  "$(iso "$now")" "$(iso "$now")" >"$data/threads.json"
echo '{"prefs": {"setupDone": false, "openAtLogin": false, "morningCard": false}}' >"$data/state.json"
accessibility_on false
TOLM_SETUP_STEP=0 start_test_copy
setup=$(window_named '^Vesk$') || { fail "no setup window at launch"; finish; }
xdotool windowactivate --sync "$setup" 2>/dev/null

# The welcome page has one control, which has the keyboard as the window opens.
if page_shows "Welcome to Vesk"; then
  wait_until 300 focus_is "push button|Set up Vesk|" || fail "the welcome page's button did not take the keyboard"
  press_with_return "Set up Vesk"
fi
# What is remembered: the setup waits for the accessibility switch, which its button
# turns on; then the setup goes on to the sign-in by itself.
if page_shows "What Vesk remembers"; then
  round_of sees "push button|Turn on accessibility|" "push button|Back|"
  press_with_return "Turn on accessibility"
fi
# The sign-in: the address field has the keyboard as the page comes; the address and
# Return mail a code, whose field has the keyboard then.
if page_shows "Sign in to Vesk"; then
  wait_until 300 focus_is "text|Email|" || fail "the address field did not take the keyboard"
  round_of signin "text|Email|" "push button|Continue with GitHub|" "push button|Back|"
  walk_named_to "text|Email|" && xdotool type --delay 20 "sam@example.com" && xdotool key Return
  code=$(code_for sam@example.com 1) || fail "no sign-in code was mailed"
  if page_shows "Check your email"; then
    wait_until 300 focus_is "text|6-digit code|" || fail "the code field did not take the keyboard"
    round_of code "text|6-digit code|" "push button|Use a different email|" "push button|Back|"
    walk_named_to "text|6-digit code|" && xdotool type --delay 40 "$code"
    wait_for_line "$log" "account: signed in" || fail "the code typed did not sign in"
  fi
fi
# Signed in: the code field went with its page, and the keyboard is on the button that
# goes on.
if page_shows "What should Vesk call you?"; then
  wait_until 300 focus_is "push button|Continue|" || fail "after the sign-in the keyboard is not on Continue: $(focus_now)"
  round_of name "text|Your name|" "push button|Use a different account|" "push button|Continue|"
  press_with_return "Continue"
fi
if page_shows "Your workday"; then
  round_of workday "check box|Mon|" "check box|Sun|" "spin button|I usually start|" "spin button|I close my day at|" \
    "check box|Open at login|" "push button|Continue|"
  press_with_return "Continue"
fi
# The apps: every tile is a check box, and Space switches one off and on again.
if page_shows "Your apps"; then
  round_of apps "check box|" "push button|Continue|"
  check_a_tile "$(cat "$work/walk-apps.txt" 2>/dev/null)"
  press_with_return "Continue"
fi
# The description: its box has the keyboard as the page comes, and Tab leaves it.
if wait_until 300 focus_is "text|What are you on right now?|"; then
  round_of describe "text|What are you on right now?|" "push button|Done|"
  press_with_return "Done" closes
  wait_for_line "$data/state.json" '"setupDone": true' || fail "\"Done\" did not end the setup"
else
  fail "the description's box did not take the keyboard: $(focus_now | head -n1)"
fi
stop_copy

# --- The resume card, set up and signed in, with every hour a work hour. Another
# program's window is in front, in no thread by the sorter's earlier answer; the thread
# has tabs today, and a tab in no thread was seen.
python3 - "$data/state.json" <<'PY'
import json, sys
path = sys.argv[1]
state = json.load(open(path))
state["prefs"].update(workdays=[1, 2, 3, 4, 5, 6, 7], startTime="00:00", stopTime="23:59")
json.dump(state, open(path, "w"))
PY
printf '{"Sheets|budget sheet": {"match": {"kind": "unknown", "label": "seen", "confidence": 0, "how": "claude"}, "at": "%s", "threads": "v2|plan|closed:"}}\n' \
  "$(iso "$now")" >"$data/answers.json"
entry() { # thread-or-empty title start-minutes-ago end-minutes-ago
  local match='{"kind": "unknown", "label": "seen", "confidence": 0, "how": "ai"}'
  [ -n "$1" ] && match="{\"kind\": \"thread\", \"threadID\": \"$1\", \"label\": \"seen\", \"confidence\": 1, \"how\": \"rule\"}"
  printf '{"start": "%s", "app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "%s", "url": "https://example.org/%s", "match": %s, "end": "%s"}' \
    "$(iso $((now - $3 * 60)))" "$2" "${2// /-}" "$match" "$(iso $((now - $4 * 60)))"
}
mkdir -p "$data/days"
printf '{"entries": [%s, %s, %s], "candidates": []}\n' "$(entry plan "Figures" 30 20)" "$(entry "" "Loose notes" 20 15)" \
  "$(entry plan "Summary draft" 15 5)" >"$data/days/$(date -d '-4 hours' +%Y-%m-%d).json"

"$window" --title "Budget sheet" --class sheets,Sheets >"$work/sheet.id" &
helpers+=($!)
wait_until 100 test -s "$work/sheet.id" || fail "no sheet window"
sheet=$(head -n1 "$work/sheet.id")
start_test_copy
front "$sheet" || fail "the sheet never came to the front"
# The card asks about the window the program saw in front before it: it is asked for once
# the program has noted the sheet (its stay is in today's file), not before its first look
# (a card that opens at once after the start takes the front before the program looked).
wait_until 300 grep -qE '"title": ?"Budget sheet"' "$data/days/$(date -d '-4 hours' +%Y-%m-%d).json" ||
  fail "the sheet in front was never noted"
resume_card_asks() { shows "push button" "Which thread is this?"; }
timeout 120 "$vesk" --testcopy resume >>"$work/out.txt" 2>&1 || fail "handing over resume failed"
wait_for_line "$log" "card resume shown frame=(" || fail "no resume card line"
if wait_until 300 resume_card_asks; then
  # The card takes the keyboard, not the front: Tab comes into it.
  round_of resume "push button|Which thread is this?|" "push button|2 tabs|" \
    "push button|See tabs not in a thread|" "push button|Your threads|"
  ROUND_KEY=shift+Tab round_of resume-back "push button|Which thread is this?|" "push button|2 tabs|" \
    "push button|See tabs not in a thread|" "push button|Your threads|"
  # Return on the question opens the tab choice, whose threads Tab reaches.
  press_with_return "Which thread is this?"
  wait_until 300 shows label "This tab is part of" || fail "Return on \"Which thread is this?\" did not open the tab choice"
  walk_named_to "push button|New thread|" || fail "Tab never reached the tab choice's \"New thread\""
  # The heading's tab switch unfolds the thread's tabs with Space.
  walk_named_to "push button|2 tabs|" || fail "Tab never reached the heading's tab switch"
  press_named space "Space on the heading's tab switch"
  wait_until 300 shows "push button" $'\u2068Figures*' || fail "Space on the heading's tab switch did not show its tabs: $(shown_controls)"
  round_of resume-open "push button|New thread|" "push button|"$'\u2068Figures'
  # Return on the choice's thread puts the window in it: the card says so, the choice
  # is kept, and the keyboard stays on a control a screen reader names.
  walk_named_to "push button|Quarterly plan|" || fail "Tab never reached the tab choice's thread"
  press_named Return "Return on the tab choice's thread"
  wait_until 300 shows "push button" "Wrong thread?" || fail "Return on the thread in the tab choice did not move the window"
  wait_for_line "$data/rules.json" '"threadID": "plan"' || fail "the choice was not kept"
  for key in Tab shift+Tab shift+Tab x; do press_named "$key" "$key after the choice"; done
  xdotool key Escape
  wait_for_line "$log" "card resume close requested, open=true" || fail "Escape did not close the resume card"
else
  fail "the resume card does not ask which thread the sheet is (in front: $(xdotool getactivewindow getwindowname 2>&1);" \
    "seen: $(seen | tail -n 3); shown: $(shown_controls))"
fi
stop_copy

# --- The resume card with its one thread closed yesterday: the closed thread's row is a
# button, and Return on it reopens the thread; the keyboard stays on the card.
printf '{"threads": [{"id": "plan", "title": "Quarterly plan", "status": "closed", "closedAt": "%s", "lastTouched": "%s", "lastLocation": {"app": "Firefox", "bundleID": "org.mozilla.firefox", "title": "Summary draft", "url": "https://example.org/summary", "at": "%s"}}]}\n' \
  "$(iso $((now - 86400)))" "$(iso $((now - 86400)))" "$(iso $((now - 86400)))" >"$data/threads.json"
start_test_copy
front "$sheet"
timeout 120 "$vesk" --testcopy resume >>"$work/out.txt" 2>&1 || fail "handing over resume failed"
if wait_until 300 shows "push button" "Quarterly plan"; then
  walk_named_to "push button|Quarterly plan|" || fail "Tab never reached the closed thread's row"
  press_named Return "Return on the closed thread's row"
  wait_for_line "$data/threads.json" '"status": "open"' || fail "Return on the closed thread's row did not reopen it"
  for key in Tab shift+Tab shift+Tab x; do press_named "$key" "$key after the reopening"; done
  xdotool key Escape
else
  fail "the resume card shows no closed thread to reopen: $(shown_controls)"
fi
stop_copy

show_logs debug.log "$log" output "$work/out.txt" stand-in "$work/standin.txt"
finish
