#!/bin/sh
# Runs a test program in a private D-Bus session with an unlocked gnome-keyring, in
# throw-away folders, so the real keychain is never touched. The program may start the
# keyring again (as a user restarts one that crashed) by running $VESK_RESTART_KEYRING.
# Usage: dbus-run-session -- with-keyring.sh <program> [arguments...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
export XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/run" HOME="$tmp/home"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export VESK_KEYRING_STATE="$tmp" VESK_RESTART_KEYRING="$here/restart-keyring.sh"
# The daemon's id is kept in the state folder, where a restart writes its successor's.
trap 'kill "$(cat "$tmp/daemon.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$tmp"' EXIT
"$here/restart-keyring.sh" first
export VESK_REQUIRE_KEYRING=1
"$@"
