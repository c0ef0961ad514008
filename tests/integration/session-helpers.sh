# Sourced first by the whole-session scripts. Every message starts with the script's name
# ("cards-x11"); its upper-case form names the script's own variables: CARDS_X11_INNER
# marks the run on its own session bus, CARDS_X11_VERBOSE shows the logs of a run that
# passed.
# usage: . session-helpers.sh
script_name=$(basename "$0" .sh)
script_var=${script_name//-/_}
script_var=${script_var^^}

failures=0
fail() { echo "$script_name: FAIL: $*"; failures=$((failures + 1)); }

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
  exec dbus-run-session -- "$0" "$@"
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
  rm -rf "$work"
}

# Waits (bounded: line_wait_seconds, 15 unless the script sets it) until the file holds
# a line with the text.
# usage: wait_for_line <file> <text>
wait_for_line() {
  local file=$1 text=$2
  for _ in $(seq $((${line_wait_seconds:-15} * 20))); do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# A home of its own in $home, its runtime folder private, exported with its XDG folders.
# usage: use_home <folder>
use_home() {
  home=$1
  mkdir -p "$home/run" && chmod 700 "$home/run"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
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
