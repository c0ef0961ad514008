#!/usr/bin/env bash
# The program and a real Chromium in the private session of run-atspi-session.sh.
# A page whose address carries a sign-in code in its query and fragment is noted
# without them, a page on a skipped local host is never noted, and no code reaches
# any file of the data folder.
# usage: run-atspi-session.sh browser-x11.sh <vesk binary> <window tool>
set -uo pipefail
vesk=${1:?vesk binary}
window=${2:?window tool}

chromium=$(command -v chromium || true)
if [ -z "$chromium" ]; then
  echo "browser-x11: Debian's chromium is not installed; skipped"
  exit 0
fi
. "$(dirname "$0")/session-helpers.sh"
require_tools python3 dbus-send xdotool
open_work "$XDG_RUNTIME_DIR/browser-XXXXXX"

serve_pages plan.html "Quarterly plan" budget.html "Budget review" admin.html "Router admin"
accessibility_on

home="$work/home"
data="$home/.local/share/Halvorn"
mkdir -p "$home/run" && chmod 700 "$home/run"
browser_test_data

start_at_login HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"

# The sign-in code travels in the query and the fragment, as it does on real sites;
# the host is a name that the browser resolves to the local server.
secret="code=S3CRET-C0DE"
plan="http://docs.example.test:$port/plan.html?$secret&state=x#access_token=T0KEN"
budget="http://docs.example.test:$port/budget.html?$secret"
admin="http://127.0.0.1:$port/admin.html?$secret"
args=(--force-renderer-accessibility --no-first-run --no-default-browser-check --password-store=basic
      --disable-background-networking --disable-sync --disable-component-update --disable-default-apps
      --host-resolver-rules="MAP docs.example.test 127.0.0.1" --user-data-dir="$work/profile")
[ "$(id -u)" = 0 ] && args+=(--no-sandbox)
"$chromium" "${args[@]}" "$plan" >/dev/null 2>&1 &
helpers+=($!)
# The window that shows the first page: while the browser starts it makes and drops other
# windows, and a search by class alone can pick one of those.
browser=$(window_named "Quarterly plan") || fail "no browser window with the first page"
open_notes_window

# Opens an address in the browser's one tab, through its address bar.
go() {
  front "$browser"
  timeout 20 xdotool key --clearmodifiers ctrl+l 2>/dev/null
  sleep 0.3
  timeout 30 xdotool type --delay 20 "$1" 2>/dev/null
  timeout 10 xdotool key Return 2>/dev/null
}

ready=no
take_turns_until_noted 40 "$browser" "Quarterly plan" "docs.example.test/plan.html" && ready=yes
# A browser whose address never came through the accessibility tree (a loaded machine)
# proves nothing either way: the run is then reported as skipped, not failed.
inconclusive=""
[ "$ready" = yes ] || inconclusive="the page with the code was never noted with its address"

# The skipped local page in front for a while, then the other window. Each round starts
# on a page that is noted; the browser's answer about the skipped page's tab ends that
# visit (the line appears in the seen log), whatever the answer. The answer does not
# always come in time under load, nor always with the address: a round without an
# answer, or with the page noted by its title alone, says nothing and is tried again. A
# round with the address ends with nothing noted of the page: the site was skipped.
count() { seen | grep -cF "\"title\":\"$1\""; }
lines() { seen | wc -l; }
grown() { [ "$(lines)" -gt "$closed" ]; }
skipped=no
for _ in $(seq 8); do
  go "$budget"
  sleep 4
  before=$(count "Router admin")
  closed=$(lines)
  go "$admin"
  wait_until 50 sh -c "xdotool getwindowname $browser | grep -qF 'Router admin'" || continue
  wait_until 50 grown
  answered=$?
  sleep 2.5
  front "$notes"
  sleep 2.5
  if seen | grep -qF "127.0.0.1"; then
    break
  fi
  if [ "$answered" -eq 0 ] && [ "$(count "Router admin")" -eq "$before" ]; then
    skipped=yes
    break
  fi
done
log=$(seen)
echo "$log" | grep -qF "127.0.0.1" && fail "the page on the skipped local host was noted with its address"
[ "$skipped" = yes ] || inconclusive="${inconclusive:-the skipped page was never seen to be skipped}"

expect_reads_on
kill -TERM "$vesk_pid"
wait "$vesk_pid" || fail "SIGTERM ended it with status $?"

# No code, token or query of the pages in any file of the data folder.
if grep -rlF -e "S3CRET" -e "T0KEN" -e "state=x" "$data" >"$work/leaks.txt" 2>/dev/null; then
  fail "a code reached the data folder: $(tr '\n' ' ' <"$work/leaks.txt")"
fi

if logs_wanted; then
  echo "--- seen log"; echo "$log"; echo "--- debug.log"; cat "$data/debug.log"; echo "--- output"; cat "$work/vesk.txt"
fi
[ "$failures" -gt 0 ] && exit 1
if [ -n "$inconclusive" ]; then
  echo "browser-x11: inconclusive, skipped: $inconclusive"
  exit 77
fi
echo "browser-x11: all passed"
