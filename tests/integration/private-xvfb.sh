# Sourced by the whole-session scripts: a work folder removed on exit, the helpers
# started in the background ended on exit, and a private Xvfb whose display is exported.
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
