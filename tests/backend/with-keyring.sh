#!/bin/sh
# Runs a test program in a private D-Bus session with an unlocked gnome-keyring, in
# throw-away folders, so the real keychain is never touched.
# Usage: dbus-run-session -- with-keyring.sh <program> [arguments...]
set -eu
tmp=$(mktemp -d)
export XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/run" HOME="$tmp/home"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# In the foreground, so that this script knows the daemon's id and ends it.
printf 'keyring-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$tmp/env" 2>/dev/null &
daemon=$!
trap 'kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; rm -rf "$tmp"' EXIT
# Wait until this daemon owns the Secret Service name (asking for the service before
# that would start a second, locked daemon through D-Bus activation), then until its
# default collection takes an item.
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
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
export VESK_REQUIRE_KEYRING=1
"$@"
