# Sourced by the whole-session scripts after session-helpers.sh: a work folder removed on
# exit, the helpers started in the background ended on exit, a private Xvfb whose display
# is exported (1280×800, or $XVFB_SCREEN as WIDTHxHEIGHTxDEPTH), start_desktop
# [with-tray [reserved]]: the window manager and, when asked, a tray host at the bottom
# of the screen (that reserves its room, as a desktop's panel does, when asked), and
# wait_for_window <width>: waits (up to 60 s) for a mapped top-level window of that width.
# usage: . private-xvfb.sh <work folder prefix>
open_work "/tmp/$1-XXXXXX"

exec 5>"$work/display"
Xvfb -displayfd 5 -noreset -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp >/dev/null 2>&1 &
helpers+=($!)
for _ in $(seq 1200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

start_desktop() {
  openbox >/dev/null 2>&1 &
  helpers+=($!)
  # The window manager takes over the screen before any window opens (and a panel that
  # starts before it runs has its room reserved by none).
  for _ in $(seq 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  if [ "${1:-}" = with-tray ]; then
    local strut=false
    [ "${2:-}" = reserved ] && strut=true
    trayer --edge bottom --SetPartialStrut "$strut" --expand false >/dev/null 2>&1 &
    helpers+=($!)
    # The panel is on screen, and so the tray is there, before any window opens.
    for _ in $(seq 1200); do
      xwininfo -root -tree 2>/dev/null | grep -qF '("panel" "trayer")' && break
      sleep 0.05
    done
  fi
}

wait_for_window() {
  local width=$1
  for _ in $(seq 1200); do
    xwininfo -root -children 2>/dev/null | grep -qE "[[:space:]]${width}x[0-9]+\+" && return 0
    sleep 0.05
  done
  return 1
}
