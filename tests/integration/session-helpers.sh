# Sourced first by the whole-session scripts. Every message starts with the script's name
# ("cards-x11"); its upper-case form names the script's own variables: CARDS_X11_INNER
# marks the run on its own session bus, CARDS_X11_VERBOSE shows the logs of a run that
# passed.
# usage: . session-helpers.sh
script_name=$(basename "$0" .sh)
script_var=${script_name//-/_}
script_var=${script_var^^}

. "$(dirname "${BASH_SOURCE[0]}")/test-bus.sh"

failures=0
fail() { echo "$script_name: FAIL: $*"; failures=$((failures + 1)); }

# Every warning Qt prints in our program starts with its kind and category, so that a
# script can tell it from the rest of the output (qt_warnings).
export QT_MESSAGE_PATTERN='%{if-warning}qt-warning %{category}: %{endif}%{if-critical}qt-critical %{category}: %{endif}%{if-fatal}qt-fatal %{category}: %{endif}%{message}'

# Prints the warnings our program printed into <file>: every Qt warning, critical or
# fatal message, less the display plugin's own (qt.qpa.*, what the test display lacks)
# and one line of Qt's animation timer, which now and then stops its driver a second
# time when a window goes while an animation of it runs (Qt 6 up to 6.8; 1 run in 13
# of the windows script, at the program's end).
# usage: qt_warnings <file>
qt_warnings() {
  grep -E "^qt-(warning|critical|fatal) " "$1" | grep -vE "^qt-[a-z]+ qt\.qpa\." \
    | grep -vxF "qt-warning default: QUnifiedTimer::stopAnimationDriver: driver is not running" || true
}

# Fails when the program printed a Qt warning into <file> (qt_warnings), or our QML
# reported a problem.
# usage: no_qt_warnings <file> [what]
no_qt_warnings() {
  local warned
  warned=$(qt_warnings "$1")
  [ -z "$warned" ] || fail "${2:+$2: }our program printed Qt warnings: $warned"
  grep -E "qrc:/vesk/[^ ]+\.qml:[0-9]+" "$1" && fail "${2:+$2: }our QML reported problems"
  return 0
}

# Ends the script with status 1 when one of the tools is not installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$script_name: $tool is missing (scripts/install-deps)"
      exit 1
    fi
  done
}

# Runs the script again on a session bus of its own, so that nothing of the caller's
# session is reached; returns in that inner run.
# usage: own_session_bus "$@"
own_session_bus() {
  local inner=${script_var}_INNER
  [ -n "${!inner:-}" ] && return 0
  export "$inner=1"
  # The session's settings live in memory: the accessibility bus keeps its switch in the
  # desktop's settings, and a test that turns it on must not turn it on in the user's
  # own (nor find it on from an earlier run).
  export GSETTINGS_BACKEND=memory
  # The bus's own folder (its configuration) goes with the inner run (close_work).
  export VESK_TEST_BUS_DIR
  VESK_TEST_BUS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vesk-bus-XXXXXX")
  exec dbus-run-session --config-file="$(test_bus_config "$VESK_TEST_BUS_DIR")" -- "$0" "$@"
}

# A work folder in $work, removed on exit; the ids of the helpers started in the
# background go in `helpers`, and they are ended on exit.
# usage: open_work <mktemp template>
open_work() {
  work=$(mktemp -d "$1")
  helpers=()
  trap close_work EXIT
}
close_work() {
  local helper
  for helper in "${helpers[@]}"; do kill "$helper" 2>/dev/null; done
  wait 2>/dev/null
  # A FUSE folder a service of the session left mounted in the work folder (a desktop
  # portal's document store started by a browser) would keep it from going.
  grep -F " $work/" /proc/self/mounts 2>/dev/null | cut -d' ' -f2 | while read -r mounted; do
    fusermount -u "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null || true
  done || true
  rm -rf "$work"
  [ -n "${VESK_TEST_BUS_DIR:-}" ] && rm -rf "$VESK_TEST_BUS_DIR"
  return 0
}

# The program shows its controls to accessibility tools, on the session's own
# accessibility bus (its launcher ends with the script).
read_as_a_screen_reader() {
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  if [ -x /usr/libexec/at-spi-bus-launcher ]; then
    /usr/libexec/at-spi-bus-launcher >/dev/null 2>&1 &
    helpers+=($!)
  fi
}

# Waits (bounded: line_wait_seconds, 60 unless the script sets it) until the file holds
# a line with the text.
# usage: wait_for_line <file> <text>
wait_for_line() {
  local file=$1 text=$2
  for _ in $(seq $((${line_wait_seconds:-60} * 20))); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# Waits (bounded: <tries> times 0.2 s) until the command succeeds.
# usage: wait_until <tries> <command> [argument...]
wait_until() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# Pages told apart by their titles, on a local web server in the work folder whose log
# ($work/server.txt) tells which addresses were asked for; its port in $port.
# usage: serve_pages <file> <title> [<file> <title>...]
serve_pages() {
  mkdir -p "$work/site"
  while [ $# -ge 2 ]; do
    echo "<html><head><title>$2</title></head><body><h1>$2</h1></body></html>" >"$work/site/$1"
    shift 2
  done
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" >"$work/server.txt" 2>&1 &
  helpers+=($!)
  wait_until 50 grep -q "port" "$work/server.txt" || { echo "$script_name: the web server did not start"; exit 1; }
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.txt" | head -n1)
}

# Switches the session's accessibility on (org.a11y.Status.IsEnabled), as a screen
# reader does: the program reads it as its access, and browsers show their trees.
# accessibility_on false switches it off.
accessibility_on() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled "variant:boolean:${1:-true}" >/dev/null 2>&1
}

# The program's real data folder $data (no test copy) set up for a browser test: every
# day a workday from midnight, and the numeric local host among the skipped sites.
# usage: browser_test_data
browser_test_data() {
  mkdir -p "$data"
  echo '{"prefs": {"setupDone": true, "openAtLogin": false, "workdays": [1, 2, 3, 4, 5, 6, 7], "startTime": "00:00", "stopTime": "23:59"}}' \
    >"$data/state.json"
  echo '{"off":[],"skipSites":["127.0.0.1"],"readers":{},"hidesNames":{},"webTalkSkipped":true}' >"$data/settings.json"
}

# Starts the program ($vesk) as at login on the X display, on its real data folder $data,
# its id in $vesk_pid and its output in $work/vesk.txt, and waits until it has launched.
# The NAME=value arguments are set for the program alone.
# usage: start_at_login [NAME=value...]
start_at_login() {
  # Leaks inside system libraries (D-Bus, GLib) are not the program's; the sanitizer's
  # list of them applies however the script was started.
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp:print_suppressions=0}
  (
    export QT_QPA_PLATFORM=xcb
    unset TOLM_DATA_DIR
    exec env "$@" "$vesk" --autostart >"$work/vesk.txt" 2>&1
  ) &
  vesk_pid=$!
  helpers+=("$vesk_pid")
  wait_until 100 grep -qsF "launched at login or by a link" "$data/debug.log" || fail "no launch line"
}

# Fails when the program read no accessibility tree because its main loop runs GLib's
# default context, where the accessibility library serves the browsers' own connections.
# usage: expect_reads_on
expect_reads_on() {
  grep -qF "accessibility reads are off" "$data/debug.log" && fail "the program refused to read accessibility trees"
  return 0
}

# Another window ("Meeting notes", from the window tool $window) to take turns with the
# one under test, so that each visit ends; its id in $notes.
# usage: open_notes_window
open_notes_window() {
  "$window" --title "Meeting notes" --class notes,Notes >"$work/notes.id" &
  helpers+=($!)
  wait_until 100 test -s "$work/notes.id" || fail "no second window"
  notes=$(head -n1 "$work/notes.id")
}

# Brings the window to the front (bounded).
front() { timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null; }
# The seen log of $data, every day's.
seen() { cat "$data/seen/"*.jsonl 2>/dev/null; }
# True when a visit with the title was noted with the address.
# usage: noted <title> <address>
noted() { seen | grep -F "\"title\":\"$1\"" | grep -qF "\"url\":\"$2\""; }
# The window and $notes take turns in front (3 s and 2.5 s, so that each visit is kept)
# until a visit with the title is noted with the address: a browser's accessibility tree
# may take a while to appear. False when it was not noted within the rounds.
# usage: take_turns_until_noted <rounds> <window> <title> <address>
take_turns_until_noted() {
  local rounds=$1 other=$2 title=$3 address=$4
  for _ in $(seq "$rounds"); do
    front "$other"
    sleep 3
    front "$notes"
    sleep 2.5
    noted "$title" "$address" && return 0
  done
  return 1
}

# The day's work in a script's fixture lies up to a few hours back from now; a local clock
# shortly after 04:00, when the day turns, would put part of it into the day before. The
# script and the program it starts run in a time zone of their own where it is about noon,
# on the same date, whatever the hour the tests run.
# usage: noon_clock
noon_clock() {
  local hour offset
  hour=$((10#$(date -u +%H)))
  offset=$((12 - hour))
  if [ "$offset" -ge 0 ]; then export TZ="NOON-$offset"; else export TZ="NOON+$((-offset))"; fi
}

# A home of its own in $home, its runtime folder private, exported with its XDG folders.
# usage: use_home <folder>
use_home() {
  home=$1
  mkdir -p "$home/run" && chmod 700 "$home/run"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
  tell_bus_home
}

# A Firefox profile that is the default one of the home (MOZ_LEGACY_PROFILES: not a new
# profile for this installation), quiet in a closed network, with no first-run pages,
# update checks or questions on closing.
# usage: quiet_firefox_profile <folder> <name> <firefox>
quiet_firefox_profile() {
  export MOZ_LEGACY_PROFILES=1 MOZ_CRASHREPORTER_DISABLE=1
  mkdir -p "$1"
  cat >"$1/user.js" <<'EOF'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.startup.page", 0);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.warnOnQuit", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.normandy.enabled", false);
user_pref("app.update.auto", false);
user_pref("extensions.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.dns.disablePrefetch", true);
user_pref("network.prefetch-next", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("browser.search.update", false);
user_pref("services.settings.server", "http://127.0.0.1:9/");
EOF
  "$3" --headless -CreateProfile "$2 $1" >/dev/null 2>&1
}

# The folders of a test copy of the program in the work folder: a home of its own, and
# the data folder $data (exported as TOLM_DATA_DIR) whose debug log is $log.
test_copy_folders() {
  use_home "$work/home"
  data="$work/copy"
  log="$data/debug.log"
  mkdir -p "$data"
  export TOLM_DATA_DIR="$data"
}

# Starts the program ($vesk) on the test copy in the background, its id in $pid and its
# output in $work/out.txt, and waits until it runs.
# usage: start_test_copy [argument...]
start_test_copy() {
  "$vesk" "$@" >"$work/out.txt" 2>&1 &
  pid=$!
  helpers+=("$pid")
  wait_for_line "$log" "test copy running on" || fail "the test copy did not start"
}

# Prints the id of the first visible window whose name matches the pattern, once one
# shows (bounded wait, 60 s).
# usage: window_named <pattern>
window_named() {
  local id
  for _ in $(seq 1200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# Starts the loopback stand-in of the backend ($standin) on the port the program was
# built with ($port); its output, with each code it mails, goes to $work/standin.txt.
start_standin() {
  "$standin" --port "$port" >"$work/standin.txt" 2>&1 &
  helpers+=("$!")
  wait_for_line "$work/standin.txt" "http://127.0.0.1:$port" \
    || { cat "$work/standin.txt"; fail "the backend stand-in did not start on port $port"; finish; }
}
# The newest code the stand-in mailed to the address, after <n> codes in all were mailed
# to it (bounded wait).
# usage: code_for <address> <n>
code_for() {
  local address=$1 n=$2 line=""
  for _ in $(seq 600); do
    line=$(grep -F "code $address " "$work/standin.txt" | sed -n "${n}p")
    [ -n "$line" ] && { echo "${line##* }"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits (bounded) until AT-SPI finds the program's control of that role and name.
# usage: found <role> <name> [tries of 0.2 s, 50 when left out]
found() { wait_until "${3:-50}" "$finder" vesk "$1" "$2" >/dev/null 2>&1; }
# Moves the pointer onto the program's control of that role and name once AT-SPI finds it
# (bounded wait, 30 s); fails the run, naming what was being done, when it never does.
# usage: point_at <role> <name> [what, for the failure]
point_at() {
  local spot="" x y
  for _ in $(seq 150); do
    spot=$("$finder" vesk "$1" "$2" 2>/dev/null) && break
    sleep 0.2
  done
  [ -n "$spot" ] || { fail "${3:+$3: }no \"$2\" to point at"; return 1; }
  read -r x y <<<"$spot"
  xdotool mousemove --sync "$x" "$y"
}
click_found() { point_at "$@" && xdotool click 1; }

# --- The keyboard as a screen-reader user drives it: what has the focus is read over
# AT-SPI with the find tool $finder, in the application named "vesk".
# The control that has the keyboard ("role|name|states", then its centre), or nothing.
focus_now() { "$finder" --focus vesk 2>/dev/null; }
focus_is() { [ "$(focus_now | head -n1)" = "$1" ]; }
focus_changed_from() { local now; now=$(focus_now | head -n1); [ -n "$now" ] && [ "$now" != "$1" ]; }
# What shows of the program to a screen reader now, a control a line (for a failure).
shown_controls() { VESK_ATSPI_FIND_VERBOSE=1 "$finder" vesk - - 2>&1 | grep " showing$" | grep -vE '^ *(filler|label) ""'; }
# Presses Tab until the focus is on a control whose "role|name|" starts so (bounded).
walk_to() {
  local now
  for _ in $(seq 150); do
    now=$(focus_now)
    [[ "$now" == "$1"* ]] && return 0
    xdotool key Tab
    wait_until 300 moved_from "$now" || return 1
  done
  return 1
}
# Whether the focus stands on a control other than this one (told by its read and place).
moved_from() { local now; now=$(focus_now); [ -n "$now" ] && [ "$now" != "$1" ]; }
# The keyboard as a screen reader meets it: on a control that shows inside its window and
# has a name (focus_now prints only a control that shows). Prints why not.
named_focus() {
  local now
  now=$(focus_now | head -n1)
  [ -n "$now" ] || { echo "the keyboard is on nothing a screen reader sees"; return 1; }
  [ -n "$(cut -d'|' -f2 <<<"$now")" ] || { echo "the keyboard is on a control without a name: $now"; return 1; }
}
# Presses a key; then the keyboard comes to rest on a named control that shows.
# usage: press_named <key> [<what it stands for>]
press_named() {
  local before
  before=$(focus_now)
  xdotool key "$1"
  # A key that moves the keyboard is let move before it is read.
  wait_until 5 moved_from "$before"
  wait_until 300 named_focus >/dev/null || fail "after ${2:-$1}: $(named_focus)"
}
# As walk_to, with Tab (or $2), and every stop on the way is a named control that shows.
walk_named_to() {
  local now key=${2:-Tab}
  for _ in $(seq 150); do
    now=$(focus_now)
    [[ "$now" == "$1"* ]] && return 0
    xdotool key "$key"
    wait_until 300 moved_from "$now" || return 1
    wait_until 300 named_focus >/dev/null || { fail "$key on the way to $1: $(named_focus)"; return 1; }
  done
  return 1
}
# Presses Tab (or $2) until the focus is back on the control it started on (told by its
# read); prints each stop. Fails when a key leaves the focus nowhere a screen reader sees
# or on a control without a name, or after 150 stops.
go_round() {
  local start now=$1 key=${2:-Tab}
  start=$(head -n1 <<<"$1")
  for _ in $(seq 150); do
    xdotool key "$key"
    wait_until 300 moved_from "$now" || { echo "no control in view took the focus after: $now"; return 1; }
    named_focus >/dev/null || { echo "$key: $(named_focus)"; return 1; }
    now=$(focus_now)
    [ "$(head -n1 <<<"$now")" = "$start" ] && return 0
    head -n1 <<<"$now"
  done
  echo "still going after 150 stops"
  return 1
}

# The app picker: an app's tile, met on the page's Tab round ($1), is a check box, and
# Space turns it off and on again. The Home window's switch, also a check box, comes
# right after the sidebar's tab rows: it is not a tile.
check_a_tile() {
  local tile before
  tile=$(awk '/^check box\|/ && previous !~ /^radio button\|/ { print; exit } { previous = $0 }' <<<"$1") || true
  [ -n "$tile" ] || { fail "no app tile as a check box on the page: $(tr '\n' ';' <<<"$1")"; return; }
  walk_to "$(cut -d'|' -f1-2 <<<"$tile")|" || { fail "Tab did not come back to the tile $tile"; return; }
  before=$(focus_now | head -n1)
  xdotool key space
  wait_until 300 focus_changed_from "$before" || fail "Space did not switch the tile $before"
  xdotool key space
  wait_until 300 focus_is "$before" || fail "a second Space did not switch the tile back to $before"
}

# Ends the test copy started by start_test_copy with SIGTERM: it ends cleanly, it
# printed no Qt warning, and none of our QML files reported anything (a binding reading
# a model that is not there, a binding loop: faults of the views).
stop_copy() {
  kill -TERM "$pid"
  wait "$pid" || fail "SIGTERM ended it with status $?"
  no_qt_warnings "$work/out.txt"
}

# True after a failure, or when <NAME>_VERBOSE is set: then the logs are shown.
logs_wanted() {
  local verbose=${script_var}_VERBOSE
  [ "$failures" -gt 0 ] || [ -n "${!verbose:-}" ]
}

# When the logs are wanted, shows each file under its label ("--- label").
# usage: show_logs <label> <file> [<label> <file>...]
show_logs() {
  logs_wanted || return 0
  while [ $# -ge 2 ]; do
    echo "--- $1"
    cat "$2"
    shift 2
  done
}

# Ends the script: "all passed" and status 0, or status 1 after any failure.
finish() {
  [ "$failures" -eq 0 ] && echo "$script_name: all passed"
  exit $((failures > 0))
}
