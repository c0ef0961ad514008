#!/bin/sh
# Starts the private session's gnome-keyring (with-keyring.sh), unlocked, or starts it
# again: the one running ends and a new one takes the Secret Service's name, over the
# same keyring files. Its id goes to $VESK_KEYRING_STATE/daemon.pid.
# Usage: restart-keyring.sh [first]
set -eu
state=${VESK_KEYRING_STATE:?not inside with-keyring.sh}
owner() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetNameOwner string:org.freedesktop.secrets 2>/dev/null | sed -n 's/.*string "\(.*\)"/\1/p'
}
if [ "${1:-}" != first ]; then
  old=$(cat "$state/daemon.pid")
  kill "$old"
  # The name is free before the new daemon asks for it (asking for the service meanwhile
  # would start another, locked, through D-Bus activation).
  tries=0
  while kill -0 "$old" 2>/dev/null || [ -n "$(owner)" ]; do
    tries=$((tries + 1))
    [ "$tries" -ge 400 ] && { echo "the keyring did not end" >&2; exit 1; }
    sleep 0.05
  done
fi
# In the foreground, so that its id is the daemon's own.
printf 'keyring-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$state/env" 2>/dev/null &
echo $! >"$state/daemon.pid"
# Wait until this daemon owns the Secret Service name, then until its default
# collection takes an item.
tries=0
until [ -n "$(owner)" ]; do
  tries=$((tries + 1))
  [ "$tries" -ge 200 ] && { echo "the keyring did not start" >&2; exit 1; }
  sleep 0.05
done
tries=0
until printf 'probe' | secret-tool store --label=probe vesk-probe ready 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -ge 200 ] && { echo "the keyring did not become ready" >&2; exit 1; }
  sleep 0.05
done
secret-tool clear vesk-probe ready
