#!/bin/sh
# Runs a program under its own X server: Xvfb on a free display number, the openbox
# window manager and a session D-Bus. The program's exit status is the test's.
# usage: run-visual.sh <program> [arguments...]
set -eu
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: no Xvfb"; exit 77; }
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
mkfifo "$work/display"
# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r number <"$work/display"
export DISPLAY=":$number"
export QT_QPA_PLATFORM=xcb
export QML_DISABLE_DISTANCEFIELD=1
status=0
dbus-run-session -- sh -c 'openbox --sm-disable >/dev/null 2>&1 & wm=$!; "$@"; s=$?; kill $wm 2>/dev/null; exit $s' sh "$@" || status=$?
exit "$status"
