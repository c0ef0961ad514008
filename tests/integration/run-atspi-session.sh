#!/usr/bin/env bash
# Runs a command inside a private desktop session: its own runtime folder, an Xvfb
# display with a small window manager, a session D-Bus and the accessibility bus
# (started on demand through D-Bus activation). Everything started here ends with it.
#   run-atspi-session.sh <command> [args...]
set -euo pipefail

if [ "${VESK_IN_ATSPI_SESSION:-}" != 1 ]; then
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/vesk-atspi-XXXXXX")
  chmod 700 "$runtime"
  trap 'rm -rf "$runtime"' EXIT
  export XDG_RUNTIME_DIR="$runtime" VESK_IN_ATSPI_SESSION=1
  # No outside session leaks in: the test gets its own bus and display.
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
  status=0
  dbus-run-session -- "$0" "$@" || status=$?
  exit "$status"
fi

helpers=()
cleanup() {
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${helpers[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

n=120
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
helpers+=("$!")
export DISPLAY=":$n"
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$n" ] && break
  sleep 0.1
done

if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  helpers+=("$!")
fi

# The accessibility bus and its registry; D-Bus would start them on first use too.
if [ -x /usr/libexec/at-spi-bus-launcher ]; then
  /usr/libexec/at-spi-bus-launcher >/dev/null 2>&1 &
  helpers+=("$!")
fi

"$@"
