#!/usr/bin/env bash
# The program and Debian's chromium started as people start it, without
# --force-renderer-accessibility, in the private session of run-atspi-session.sh. Such a
# Chromium shows its windows to accessibility tools but not its pages: no address is
# noted, an incognito page handed to it leaves no trace in the data folder, and the Sees
# tab says so with its fix. The fix (the user's own desktop entry that adds the flag)
# makes the same browser, started through that entry, show its pages: a normal page is
# then noted with its address. With "late", the desktop's accessibility comes on only once
# the browser is running (and after the program started): such a Chromium shows no tree
# at all here, and no address of it is noted until it starts again through the entry.
# usage: run-atspi-session.sh chromium-plain-x11.sh <vesk binary> <window tool> <atspi find tool> [late]
set -uo pipefail
vesk=${1:?vesk binary}
window=${2:?window tool}
finder=${3:?atspi find tool}
late=${4:-}

chromium=$(command -v chromium || true)
if [ -z "$chromium" ] || [ ! -f /usr/share/applications/chromium.desktop ]; then
  echo "chromium-plain-x11: Debian's chromium is not installed (scripts/install-deps); skipped"
  exit 77
fi
. "$(dirname "$0")/session-helpers.sh"
require_tools python3 dbus-send xdotool
open_work "$XDG_RUNTIME_DIR/chromium-plain-XXXXXX"

serve_pages start.html "Start page" plan.html "Quarterly plan" salary.html "Salary talk notes"
if [ "$late" = late ]; then accessibility_on false; else accessibility_on; fi

use_home "$work/home"
export XDG_DATA_DIRS=/usr/share QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
data="$HOME/.local/share/Halvorn"
browser_test_data
start_at_login

site="http://docs.example.test:$port"
# Everything a test run needs, but not the flag.
args=(--no-first-run --no-default-browser-check --password-store=basic
      --disable-background-networking --disable-sync --disable-component-update --disable-default-apps
      --host-resolver-rules="MAP docs.example.test 127.0.0.1" --user-data-dir="$work/profile")
[ "$(id -u)" = 0 ] && args+=(--no-sandbox)
"$chromium" "${args[@]}" "$site/start.html" >"$work/chromium.txt" 2>&1 &
browser_pid=$!
helpers+=($browser_pid)
browser=$(window_named "Start page") || fail "the browser did not show the start page"
open_notes_window
[ "$late" = late ] && accessibility_on

# (a) The browser in front, read every second: it hides its pages (started before
# accessibility came on, it may hide its whole tree).
hides="its windows but no pages"
[ "$late" = late ] && hides="(its windows but no pages|no accessibility tree)"
front "$browser"
wait_until 400 grep -qsE "org.chromium.Chromium shows $hides" "$data/debug.log" \
  || fail "the program never found that the browser hides its pages"
front "$notes"
sleep 3
timeout 30 "$chromium" "${args[@]}" --incognito "$site/salary.html?q=raise" >>"$work/chromium.txt" 2>&1
if salary=$(window_named "Salary talk notes"); then
  front "$salary"
  sleep 12
  front "$notes"
  sleep 3
else
  fail "no incognito window for the page handed over"
fi
# Its windows named themselves (the private marker included): at most their titles.
seen | grep -F '"bundleID":"org.chromium.Chromium"' | grep -qF '"url":' && fail "an address was noted while the browser hid its pages"

# The Sees tab's line about the browser, with its fix.
timeout 120 "$vesk" tolm://home >>"$work/out.txt" 2>&1 || fail "handing over tolm://home failed"
if click_found "radio button" "What Vesk remembers" "the Sees tab's row" \
  && click_found "push button" "Show Chromium's pages to Vesk" "the Sees tab"; then
  echo "chromium-plain-x11: the Sees tab says the browser hides its pages"
fi
entry="$XDG_DATA_HOME/applications/chromium.desktop"
wait_until 100 grep -qsF -- "--force-renderer-accessibility" "$entry" || fail "the fix wrote no desktop entry"

# (b) The browser quits and starts again through the user's entry, as the desktop's menu
# starts it (its Exec line, field codes left out): its page is noted with its address.
kill "$browser_pid" 2>/dev/null
wait "$browser_pid" 2>/dev/null
wait_until 200 sh -c '! xdotool search --onlyvisible --class chromium >/dev/null 2>&1' || fail "the browser did not quit"
read -r -a exec_line <<<"$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$entry" | head -n1)"
command_line=()
for word in "${exec_line[@]}"; do
  case "$word" in %*) ;; *) command_line+=("$word") ;; esac
done
printf '%s\n' "${command_line[@]}" | grep -qxF -- "--force-renderer-accessibility" || fail "the entry's Exec line lacks the flag"
"${command_line[@]}" "${args[@]}" "$site/plan.html" >>"$work/chromium.txt" 2>&1 &
helpers+=($!)
if plan=$(window_named "Quarterly plan"); then
  take_turns_until_noted 20 "$plan" "Quarterly plan" "docs.example.test/plan.html" \
    || fail "the browser started through the entry was not noted with its page's address"
else
  fail "the browser did not start through the entry"
fi

expect_reads_on
kill -TERM "$vesk_pid"
wait "$vesk_pid" || fail "SIGTERM ended it with status $?"

# Nothing of the incognito page in any file of the data folder (the request log included).
if grep -rlF -e "Salary" -e "salary.html" -e "Incognito" "$data" >"$work/leaks.txt" 2>/dev/null; then
  fail "an incognito page reached the data folder: $(tr '\n' ' ' <"$work/leaks.txt")"
fi
grep -qF '"GET /salary.html' "$work/server.txt" || fail "the page handed over never loaded"

if logs_wanted; then
  echo "--- seen log"; seen; echo "--- debug.log"; cat "$data/debug.log"; echo "--- output"; cat "$work/vesk.txt"
  echo "--- entry"; cat "$entry"
fi
[ "$failures" -gt 0 ] && exit 1
echo "chromium-plain-x11: all passed"
