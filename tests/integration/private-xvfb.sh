# Sourced by the whole-session scripts: a work folder removed on exit, the helpers
# started in the background ended on exit, a private Xvfb whose display is exported, and
# wait_for_line <log> <text>: waits up to 15 s for a line holding the text.
# usage: . private-xvfb.sh <work folder prefix>
work=$(mktemp -d "/tmp/$1-XXXXXX")
helpers=()
cleanup() {
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 5>"$work/display"
Xvfb -displayfd 5 -noreset -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
helpers+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

wait_for_line() {
  local log=$1 text=$2
  for _ in $(seq 300); do
    grep -qF -- "$text" "$log" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
