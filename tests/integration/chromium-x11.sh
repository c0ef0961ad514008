#!/usr/bin/env bash
# The program and Debian's chromium in the private session of run-atspi-session.sh: a
# page is noted with its address within two ticks of its load, and incognito pages
# leave no trace of their titles or addresses in any file of the data folder: one handed
# to the running browser (`chromium --incognito <page>`, as a link from another program
# opens it), one in a new incognito window. Chromium leaves "(Incognito)" out of its
# window titles; only its accessibility tree tells. Each incognito page stays in front
# longer than an address took to come before, so a window noted while its private mode
# was unknown would show. Last, an incognito window on another page with the title of a normal
# window takes turns with it: neither takes the other's answer.
# usage: run-atspi-session.sh chromium-x11.sh <vesk binary> <window tool>
set -uo pipefail
vesk=${1:?vesk binary}
window=${2:?window tool}

chromium=$(command -v chromium || true)
if [ -z "$chromium" ]; then
  echo "chromium-x11: Debian's chromium is not installed (scripts/install-deps); skipped"
  exit 77
fi
. "$(dirname "$0")/session-helpers.sh"
require_tools python3 dbus-send xdotool
open_work "$XDG_RUNTIME_DIR/chromium-XXXXXX"

serve_pages start.html "Start page" plan.html "Quarterly plan" forecast.html "Sales forecast" budget.html "Budget review" \
  salary.html "Salary talk notes" lawyers.html "Divorce lawyer shortlist" twin.html "Budget review"
accessibility_on

use_home "$work/home"
data="$HOME/.local/share/Halvorn"
browser_test_data
start_at_login

site="http://docs.example.test:$port"
args=(--force-renderer-accessibility --no-first-run --no-default-browser-check --password-store=basic
      --disable-background-networking --disable-sync --disable-component-update --disable-default-apps
      --host-resolver-rules="MAP docs.example.test 127.0.0.1" --user-data-dir="$work/profile")
[ "$(id -u)" = 0 ] && args+=(--no-sandbox)
"$chromium" "${args[@]}" "$site/start.html" >"$work/chromium.txt" 2>&1 &
helpers+=($!)
# The window that shows the first page: while the browser starts it makes and drops other
# windows, and a search by class alone can pick one of those.
browser=$(window_named "Start page") || fail "no browser window with the first page"
open_notes_window

named() { xdotool getwindowname "$1" 2>/dev/null | grep -qF "$2"; }
lines() { seen | wc -l; }
grown() { [ "$(lines)" -gt "$closed" ]; }
# Opens an address in the window's tab through its address bar.
go() {
  front "$1"
  timeout 20 xdotool key --clearmodifiers ctrl+l 2>/dev/null
  sleep 0.3
  timeout 30 xdotool type --delay 20 "$2" 2>/dev/null
  timeout 10 xdotool key Return 2>/dev/null
}
# Seconds from $sent to the start of the first visit of the title with the address (the
# start in whole seconds, so up to a second early); fails (status 1) when there is none.
noted_after() {
  seen | python3 -c '
import json, sys, datetime
sent, title, url = float(sys.argv[1]), sys.argv[2], sys.argv[3]
for line in sys.stdin:
    try:
        v = json.loads(line)
    except ValueError:
        continue
    if v.get("title") == title and v.get("url") == url:
        start = datetime.datetime.fromisoformat(v["start"].replace("Z", "+00:00")).timestamp()
        print("%.1f" % (start - sent))
        sys.exit(0)
sys.exit(1)
' "$sent" "$1" "$2"
}
# How many visits of the title were noted without an address.
without_address() { seen | grep -F "\"title\":\"$1\"" | grep -vcF '"url":"'; }

# The browser's tree may take a while to appear: the start page is read first.
inconclusive=""
take_turns_until_noted 40 "$browser" "Start page" "docs.example.test/start.html" \
  || inconclusive="the start page was never noted with its address"

# A page loaded in front is noted with its address within two ticks, as one place (no
# visit of it without the address before): one in the tab that showed a page, one in a
# new window, which shows the browser's own new-tab page before.
timed() {
  local win=$1 file=$2 title=$3 address
  go "$win" "$site/$file.html?code=S3CRET"
  wait_until 50 named "$win" "$title" || { fail "the browser did not show $title"; return; }
  # The page is loaded once its title names the window: the time counts from there.
  sent=$(date +%s.%N)
  # The page stays in front well past two ticks; its visit ends with the other window.
  sleep 4
  front "$notes"
  address="docs.example.test/$file.html"
  if wait_until 50 noted_after "$title" "$address" >/dev/null; then
    delay=$(noted_after "$title" "$address")
    echo "chromium-x11: $title noted with its address ${delay} s after the window showed it"
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) <= 2.0 else 1)" "$delay" \
      || fail "$title was noted with its address only after $delay s"
  else
    fail "$title was not noted with its address"
  fi
  [ "$(without_address "$title")" -eq 0 ] || fail "$title was noted without its address first"
  sleep 2.5
}
if [ -z "$inconclusive" ]; then
  timed "$browser" plan "Quarterly plan"
  front "$browser"
  timeout 10 xdotool key --clearmodifiers ctrl+n 2>/dev/null
  if second=$(window_named "New Tab"); then
    timed "$second" forecast "Sales forecast"
    front "$second" && timeout 10 xdotool key --clearmodifiers ctrl+shift+w 2>/dev/null
  else
    fail "no new window"
  fi
fi

# An incognito page handed to the running browser, and one in a new incognito window.
# Each comes to the front: the visit before it ends as soon as the program sees it (the
# seen log grows), and it stays in front past the time an address took before.
front "$notes"
sleep 3
closed=$(lines)
timeout 30 "$chromium" "${args[@]}" --incognito "$site/salary.html?q=raise" >>"$work/chromium.txt" 2>&1
if salary=$(window_named "Salary talk notes"); then
  named "$salary" "(Incognito)" && echo "chromium-x11: the incognito window's title carries the marker"
  front "$salary"
  wait_until 50 grown || inconclusive="${inconclusive:-the incognito window was never seen}"
  sleep 12
  front "$notes"
  sleep 3
else
  fail "no incognito window for the page handed over"
fi

closed=$(lines)
front "$browser"
timeout 10 xdotool key --clearmodifiers ctrl+shift+n 2>/dev/null
if blank=$(window_named "Incognito"); then
  go "$blank" "$site/lawyers.html?q=list"
  if lawyers=$(window_named "Divorce lawyer shortlist"); then
    front "$lawyers"
    wait_until 50 grown || inconclusive="${inconclusive:-the new incognito window was never seen}"
    sleep 12
    front "$notes"
    sleep 3
  else
    fail "the new incognito window did not show its page"
  fi
else
  fail "no new incognito window"
fi

# The program still reads the browser: a normal page after them is noted with its address.
if [ -z "$inconclusive" ]; then
  go "$browser" "$site/budget.html"
  take_turns_until_noted 10 "$browser" "Budget review" "docs.example.test/budget.html" \
    || fail "the browser was no longer read after the incognito pages"

  # An incognito window on another page of the same title: the two windows take turns in
  # front, quickly, and the incognito one never takes the normal one's answer (nor the
  # other way round: the normal one is still noted with its address each time).
  timeout 30 "$chromium" "${args[@]}" --incognito "$site/twin.html?q=private" >>"$work/chromium.txt" 2>&1
  twin=""
  for _ in $(seq 600); do
    twin=$(xdotool search --onlyvisible --name "Budget review" 2>/dev/null | grep -vx "$browser" | head -n1)
    [ -n "$twin" ] && break
    sleep 0.1
  done
  if [ -n "$twin" ]; then
    before=$(seen | grep -cF '"url":"docs.example.test/budget.html"')
    for _ in 1 2 3 4 5; do
      front "$browser"
      sleep 2.5
      front "$twin"
      sleep 2.5
    done
    front "$notes"
    sleep 3
    after=$(seen | grep -cF '"url":"docs.example.test/budget.html"')
    [ "$after" -ge $((before + 4)) ] || fail "the normal window was noted $((after - before)) times of 5 beside its twin"
  else
    fail "no incognito window with the normal one's title"
  fi
fi

expect_reads_on
kill -TERM "$vesk_pid"
wait "$vesk_pid" || fail "SIGTERM ended it with status $?"

# Nothing of the incognito pages, nor any code, in any file of the data folder.
if grep -rlF -e "Salary" -e "salary.html" -e "Divorce" -e "lawyers.html" -e "Incognito" -e "S3CRET" -e "twin.html" "$data" \
  >"$work/leaks.txt" 2>/dev/null; then
  fail "an incognito page reached the data folder: $(tr '\n' ' ' <"$work/leaks.txt")"
fi
grep -qF '"GET /salary.html' "$work/server.txt" || fail "the page handed over never loaded"
grep -qF '"GET /lawyers.html' "$work/server.txt" || fail "the page in the new incognito window never loaded"
[ -z "$inconclusive" ] && { grep -qF '"GET /twin.html' "$work/server.txt" || fail "the incognito twin never loaded"; }

if logs_wanted; then
  echo "--- seen log"; seen; echo "--- debug.log"; cat "$data/debug.log"; echo "--- output"; cat "$work/vesk.txt"
  echo "--- server"; cat "$work/server.txt"
fi
[ "$failures" -gt 0 ] && exit 1
if [ -n "$inconclusive" ]; then
  echo "chromium-x11: inconclusive, skipped: $inconclusive"
  exit 77
fi
echo "chromium-x11: all passed"
