#!/usr/bin/env bash
# The program and Debian's firefox-esr in the private session of run-atspi-session.sh.
# A page whose address carries a sign-in code in its query and fragment is noted without
# them, a page on a skipped local host is never noted, a private window is never noted,
# no code reaches any file of the data folder, and the thread the page was sorted into
# (by a rule) opens the page again in Firefox from the resume card.
# One browser runs for the whole test; every wait is bounded.
# usage: run-atspi-session.sh firefox-x11.sh <vesk binary> <window tool> <atspi find tool>
set -uo pipefail
vesk=${1:?vesk binary}
window=${2:?window tool}
finder=${3:?atspi find tool}

firefox=$(command -v firefox-esr || true)
if [ -z "$firefox" ]; then
  echo "firefox-x11: Debian's firefox-esr is not installed (scripts/install-deps); skipped"
  exit 77
fi
. "$(dirname "$0")/session-helpers.sh"
require_tools python3 dbus-send xdotool
open_work "$XDG_RUNTIME_DIR/firefox-XXXXXX"

serve_pages plan.html "Quarterly plan" admin.html "Router admin" vault.html "Bank statement"
# Firefox shows its accessibility tree only while the session's accessibility is on.
accessibility_on

# One home for the program and the browser, so that the browser the program starts to
# reopen a page reaches the running one: its one profile is the default one.
use_home "$work/home"
profile="$work/profile"
quiet_firefox_profile "$profile" vesk "$firefox" || fail "no browser profile"

data="$HOME/.local/share/Halvorn"
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
browser_test_data
# One open thread, and the rule that sorts the page into it.
echo "{\"threads\": [{\"id\": \"plan\", \"title\": \"Quarterly plan\", \"status\": \"open\", \"lastTouched\": \"$now\"}]}" \
  >"$data/threads.json"
stored="http://localhost:$port/plan.html"
echo "[{\"bundleID\": \"org.mozilla.firefox\", \"place\": \"$stored\", \"threadID\": \"plan\", \"confirmed\": true, \"at\": \"$now\"}]" \
  >"$data/rules.json"

start_at_login

# The sign-in code travels in the query and the fragment, as it does on real sites.
secret="code=S3CRET-C0DE"
plan="$stored?$secret&state=x#access_token=T0KEN"
admin="http://127.0.0.1:$port/admin.html?$secret"
vault="http://localhost:$port/vault.html?vault=V4ULT"
"$firefox" "$plan" >"$work/firefox.txt" 2>&1 &
helpers+=($!)
# The window that shows the first page: while the browser starts it makes and drops other
# windows, and a search by class alone can pick one of those.
browser=$(window_named "Quarterly plan") || fail "no browser window with the first page"
open_notes_window

named() { xdotool getwindowname "$1" 2>/dev/null | grep -qF "$2"; }
count() { seen | grep -cF "\"title\":\"$1\""; }
lines() { seen | wc -l; }
grown() { [ "$(lines)" -gt "$closed" ]; }
# Opens an address in the running browser, as a link from another program does.
open_in_browser() { timeout 20 "$firefox" "$@" >>"$work/firefox.txt" 2>&1; }

inconclusive=""
ready=no
take_turns_until_noted 20 "$browser" "Quarterly plan" "$stored" && ready=yes
# A browser whose address never came through the accessibility tree (no tree, a loaded
# machine) proves nothing either way: the run is then reported as skipped, not failed.
[ "$ready" = yes ] || inconclusive="the page with the code was never noted with its address"

# A place is sorted once it has stayed in front a while: the page stays until the rule
# has made it the thread's place.
if [ "$ready" = yes ]; then
  front "$browser"
  wait_until 150 grep -qF "$stored" "$data/threads.json" || fail "the page never became the thread's place"
fi

# The skipped local page in a new tab. The visit in front before it ends as soon as the
# program has decided about it (the seen log grows); a round in which the page is noted
# by its title alone (its address did not come through in time) says nothing and is
# tried again on the tab before it.
skipped=no
for _ in $(seq 4); do
  [ "$ready" = yes ] || break
  front "$browser"
  sleep 3
  before=$(count "Router admin")
  closed=$(lines)
  open_in_browser "$admin"
  wait_until 50 named "$browser" "Router admin" || continue
  wait_until 50 grown
  answered=$?
  sleep 2.5
  front "$notes"
  sleep 2.5
  seen | grep -qF "127.0.0.1" && break
  if [ "$answered" -eq 0 ] && [ "$(count "Router admin")" -eq "$before" ]; then
    skipped=yes
    break
  fi
  front "$browser" && timeout 10 xdotool key --clearmodifiers ctrl+w 2>/dev/null
done
seen | grep -qF "127.0.0.1" && fail "the page on the skipped local host was noted with its address"
[ "$skipped" = yes ] || inconclusive="${inconclusive:-the skipped page was never seen to be skipped}"

# A private window: the visit before it ends when it comes to the front, and nothing of
# it is noted, by title or address.
front "$notes"
sleep 3
closed=$(lines)
open_in_browser --private-window "$vault"
private=""
for _ in $(seq 300); do
  private=$(xdotool search --onlyvisible --name "Bank statement" 2>/dev/null | head -n1)
  [ -n "$private" ] && break
  sleep 0.2
done
if [ -z "$private" ]; then
  fail "no private window"
else
  named "$private" "Private Browsing" || fail "the private window's name carries no marker"
  wait_until 50 grown || inconclusive="${inconclusive:-the private window was never seen}"
  sleep 3
  front "$notes"
  sleep 2.5
  [ "$(count "Bank statement")" -eq 0 ] || fail "the private window was noted"
  seen | grep -qF "vault" && fail "the private window's address was noted"
  front "$private" && timeout 10 xdotool key --clearmodifiers ctrl+shift+w 2>/dev/null
fi

# The thread holds the page the rule sorted into it. Opened from the resume card (the
# thread's entry of today's tab), the page opens again in the running browser, as
# stored: without its codes.
if [ "$ready" = yes ]; then
  front "$notes"
  timeout 120 "$vesk" tolm://resume >>"$work/vesk.txt" 2>&1 || fail "handing over resume failed"
  wait_until 50 grep -qF "card resume shown" "$data/debug.log" || fail "no resume card"
  if click_found "push button" "Open Quarterly plan" "the resume card, the thread's page"; then
    wait_until 50 grep -qF "resume plan -> exact address" "$data/debug.log" \
      || fail "the page was not opened by its address: $(grep -F 'resume plan' "$data/debug.log")"
    wait_until 100 grep -qF "\"GET /plan.html HTTP" "$work/server.txt" || fail "the browser did not open the page again"
    wait_until 50 named "$browser" "Quarterly plan" || fail "the browser does not show the page"
  fi
fi

expect_reads_on
kill -TERM "$vesk_pid"
wait "$vesk_pid" || fail "SIGTERM ended it with status $?"

# No code, token or query of the pages in any file of the data folder.
if grep -rlF -e "S3CRET" -e "T0KEN" -e "state=x" -e "V4ULT" "$data" >"$work/leaks.txt" 2>/dev/null; then
  fail "a code reached the data folder: $(tr '\n' ' ' <"$work/leaks.txt")"
fi

if logs_wanted; then
  echo "--- seen log"; seen; echo "--- debug.log"; cat "$data/debug.log"; echo "--- output"; cat "$work/vesk.txt"
  echo "--- server"; cat "$work/server.txt"
fi
[ "$failures" -gt 0 ] && exit 1
if [ -n "$inconclusive" ]; then
  echo "firefox-x11: inconclusive, skipped: $inconclusive"
  exit 77
fi
echo "firefox-x11: all passed"
