#!/usr/bin/env bash
# What a blind user hears of the real program: Orca, the screen reader, started as a user
# starts it ("orca", nothing set beforehand), in the private session of
# run-atspi-session.sh, speaking through speech-dispatcher and espeak-ng to libao's null
# output, its debug log read for the lines it speaks ("SPEECH OUTPUT: ..."). The program
# is a test copy started after Orca, with the keyboard alone:
# - started as the session starts it with the morning card due, it knows that a screen
#   reader runs before the card comes, and the card is announced;
# - the quick note opened over the morning card sets it aside; the note saved, "Saved to
#   ..." is heard and the card comes back without its greeting said again;
# - a toast is spoken once, its title and detail together;
# - the welcome-back card is announced as it shows, without taking the keyboard;
# - the quick note's field is heard as a field that takes text, what is typed into it is
#   echoed, and Return with no thread for the note says "Pick a thread first.";
# - the quick note typed into, then another program's window takes the keyboard (one that
#   was there, brought to the front; a new one that takes it as it comes): "Quick note
#   closed." is heard, the keys typed next reach that window, and the note brought back
#   is heard again, its field read, its draft in it;
# - on the resume card, the thread's note line opens its field heard with its name and
#   the note, and "Rename" opens the name's field heard with its name and the old name,
#   selected: what is typed replaces it;
# - a fold ("Earlier notes") says expanded and collapsed as Space opens and closes it;
# - the Reflect tab reads its week box's heading, each figure with its label, the day's
#   heading and a thread's line, no fold when it has one place;
# - the shortcut recorder says the shortcut it took, once;
# - the evening card opened by its link is heard each time it comes;
# - the card key (Ctrl+Alt+Return) pressed from another program's window, Escape, the
#   key again: the resume card is announced each time, in the program itself (a test copy
#   has no global keys), started as at login in the script's own home;
# - on the setup's workday page, a day is a check box that Space switches on and off, each
#   heard; a time picker says its time, and Up moves it to the later time, Down back.
# Our program prints no Qt warning. An Orca of the same user that already runs (the
# user's own, or another run of this test) leaves no room for ours: the run is skipped.
# usage: run-atspi-session.sh orca-x11.sh <vesk binary> <atspi find tool> <window tool>
set -uo pipefail
vesk=${1:?vesk binary}
finder=${2:?atspi find tool}
window=${3:?window tool}

. "$(dirname "$0")/session-helpers.sh"
require_tools orca speech-dispatcher xdotool script pgrep
open_work "$XDG_RUNTIME_DIR/orca-XXXXXX"
export QT_QPA_PLATFORM=xcb QML_DISABLE_DISTANCEFIELD=1 QT_QUICK_BACKEND=software
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp:print_suppressions=0}

test_copy_folders

# Speech goes through speech-dispatcher to espeak-ng, whose sound libao drops.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
echo "default_driver=null" >"$HOME/.libao"
# speech-dispatcher is started by Orca and outlives it by a few seconds: ended by its id.
stop_speech() {
  local pid
  pid=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null) || return 0
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
}

# Orca writes its debug log in blocks to a file, and line by line to a terminal: it
# writes to the terminal that `script` gives it, and `script` copies each line to the log.
# Orca refuses to start while another copy of it runs for the same user, in any session
# (the user's own screen reader, another run of this test): the run is skipped.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "$script_name: an Orca of this user already runs; skipped"
  exit 77
fi
script -qfec "orca --debug-file /dev/tty" "$work/orca-tty.txt" </dev/null >/dev/null 2>&1 &
orca_pid=$!
helpers+=("$orca_pid")
# Orca outlives the terminal it writes to for a moment: the run ends only once it is
# gone, so that the next Orca of this user (the next run) is not refused.
end_orca() {
  local own
  own=$(pgrep -P "$orca_pid" -x orca)
  kill "$orca_pid" 2>/dev/null
  [ -n "$own" ] && kill "$own" 2>/dev/null
  [ -n "$own" ] && ! wait_until 100 eval '! kill -0 "$own" 2>/dev/null' && kill -KILL "$own" 2>/dev/null
  stop_speech
}
# Orca takes well over a minute to start on a busy machine.
line_wait_seconds=180 wait_for_line "$work/orca-tty.txt" "ORCA: ATSPI registry initialized" \
  || { fail "Orca did not start"; tail -n 30 "$work/orca-tty.txt"; end_orca; finish; }

# What Orca said, a line each, from line <from> of its log on.
spoken() { grep -a "SPEECH OUTPUT: '" "$work/orca-tty.txt" | sed -n "$(( ${1:-0} + 1 )),\$p" | sed -E "s/.*SPEECH OUTPUT: '(.*)'.*/\1/" | tr -d '\r'; }
# How many lines Orca has said so far.
said_count() { grep -ac "SPEECH OUTPUT: '" "$work/orca-tty.txt"; }
# Waits (bounded, 30 s) until Orca says a line holding <text> after line <from>.
hears() { local from=$1 text=$2; wait_until 150 eval 'spoken "$from" | grep -qF -- "$text"'; }
# Fails naming <what> unless Orca says <text> after line <from>; shows what it said.
expect_heard() {
  local what=$1 from=$2 text=$3
  hears "$from" "$text" || fail "$what: Orca did not say \"$text\"; it said: $(spoken "$from" | tr '\n' '|')"
}

# Types <text> into the field that has the keyboard and waits (bounded) until Orca has
# taken in its last character, as a user who hears each one before going on. Orca drops
# what it has not come to, notifications among them, once more than 50 events wait: on a
# loaded machine a burst of typing followed at once by the note's "Saved to ..." left the
# sentence unsaid.
taken_in() { grep -ac "Dequeued object:text-changed:insert" "$work/orca-tty.txt"; }
type_heard() {
  local text=$1 before
  before=$(taken_in)
  xdotool type --delay 120 "$text"
  wait_until 150 eval '[ "$(taken_in)" -ge $(( before + ${#text} )) ]' || fail "Orca never took in \"$text\""
}

# No key closes a card here: while a screen reader listens to keys, Qt's bridge keeps a
# copy of each key until the reader lets it through, and never frees a copy whose window
# went in the meantime (a card closed by its own key), which the leak check would blame
# on the program. Cards are closed by command instead, or by a key held down until the
# card went, so that its release reaches another window.
# Ends the test copy with SIGTERM: it ends cleanly and printed no Qt warning. Qt's bridge
# waits a short while for the screen reader to say whether it takes each key, then hands
# the key on and says so, and says so again when the late answer comes: Orca answering
# late (a loaded machine) is not a fault of the program.
stop_copy_quietly() {
  kill -TERM "$pid"
  wait "$pid" || fail "SIGTERM ended it with status $?"
  grep -vE "QSpiApplication::keyEventError|QSpiApplication::notifyKeyboardListenerCallback with no queued key called" \
    "$work/out.txt" >"$work/out-own.txt"
  no_qt_warnings "$work/out-own.txt"
  cat "$log" >>"$work/debug-logs.txt" 2>/dev/null
  cat "$work/out.txt" >>"$work/outputs.txt"
  rm -f "$log"
}

mkdir -p "$data/days"
now=$(date -u +%s)
. "$(dirname "$0")/card-helpers.sh"
# Every day a workday that began two minutes ago, so that the morning card is due and the
# window in front is noted. The thread has a note from an earlier day.
begins=$(date -d '-2 min' +%H:%M)
[ "$begins" \< "00:03" ] && begins="00:00"
echo "{\"prefs\": {\"setupDone\": true, \"openAtLogin\": false, \"morningCard\": true, \"workdays\": [1, 2, 3, 4, 5, 6, 7], \"startTime\": \"$begins\", \"stopTime\": \"23:59\"}}" \
  >"$data/state.json"
earlier=$(printf ', "notes": [{"at": "%s", "text": "draft the outline"}]' "$(iso $((now - 3 * 86400)))")
printf '{"threads": [%s]}\n' "$(thread plan "Quarterly plan" 30 | sed "s/}\$/$earlier}/")" >"$data/threads.json"
printf '{"entries": [%s], "candidates": []}\n' "$(entry plan "Plan.odt" 40 30)" \
  >"$data/days/$(date -d '-4 hours' +%Y-%m-%d).json"

# --- The morning card at login: the program, started as the session starts it while
# Orca runs, knows of the screen reader before the card comes, and the card is heard.
xdotool mousemove 10 10 mousemove 20 20 # the user is at the computer
mark=$(said_count)
start_test_copy --autostart
wait_for_line "$log" "card morning shown" || fail "no morning card at login"
grep -m1 -nE "screen reader on|card morning shown" "$log" | grep -q "screen reader on" \
  || fail "the morning card came before the program knew of the screen reader: $(grep -E "screen reader|card morning" "$log" | tr '\n' '|')"
expect_heard "the morning card at login" "$mark" "Good morning"

# --- The quick note over the morning card: the card steps aside and comes back when the
# note is saved; "Saved to ..." is heard and the greeting is not said again. Return is
# held until the card went, so that its release reaches no window of the program that
# went (see above).
mornings=$(count "card morning shown")
mark=$(said_count)
show note note
type_heard "ring Anna"
xdotool keydown Return
more_lines "card note close requested" 0 || fail "Return did not save the note"
xdotool keyup Return
expect_heard "the saved note" "$mark" "Saved to Quarterly plan."
more_lines "card morning shown" "$mornings" || fail "the morning card did not come back after the note"
sleep 2
[ "$(spoken "$mark" | grep -cF "Good morning")" = 0 ] \
  || fail "the morning card that came back was announced again: $(spoken "$mark" | tr '\n' '|')"
timeout 20 "$vesk" --testcopy close >>"$work/out.txt" 2>&1

# --- A toast: its title and detail, said once.
mark=$(said_count)
show_toast() { timeout 20 "$vesk" --testcopy notice >>"$work/out.txt" 2>&1 || fail "handing over notice failed"; }
show_toast
expect_heard "the toast" "$mark" "Opened VS Code Look for"
sleep 2
[ "$(spoken "$mark" | grep -cF "Opened VS Code")" = 1 ] || fail "the toast was not said once: $(spoken "$mark" | tr '\n' '|')"

# --- The welcome-back card, announced as it shows.
mark=$(said_count)
show welcome welcome
expect_heard "the welcome-back card" "$mark" "Welcome back"

# --- The quick note: a field that takes text, echoed as it is typed.
timeout 20 "$vesk" --testcopy close >>"$work/out.txt" 2>&1
# Orca 43.1 says nothing for the first control that gets the keyboard after the one it
# last heard went with its window (the first quick note's field: "newAncestors is not
# defined" in its debug log), unless it took that window's going as the user's own. A
# user who went on to any other window in between hears the next card whole: here the
# Home window, a Tab into it heard before the note comes.
timeout 20 "$vesk" --testcopy home >>"$work/out.txt" 2>&1 || fail "handing over home failed"
home=$(window_named '^Vesk$') || fail "no Home window"
front "$home"
mark=$(said_count)
xdotool key Tab
wait_until 150 eval '[ "$(said_count)" -gt "$mark" ]' || fail "a Tab in the Home window was not heard"
mark=$(said_count)
show note note
expect_heard "the quick note" "$mark" "text"
spoken "$mark" | grep -q "read only" && fail "the quick note's field is heard as read only: $(spoken "$mark" | tr '\n' '|')"
mark=$(said_count)
xdotool type --delay 120 "ok"
expect_heard "typing into the quick note" "$mark" "k"

# --- Return with no thread for the note: refused aloud. A window in no thread is in
# front, so the note has no thread to go to until one is picked.
timeout 20 "$vesk" --testcopy close >>"$work/out.txt" 2>&1
open_notes_window
front "$notes"
# The note offers no thread once the program has noted the window in front (bounded).
no_target() { "$finder" vesk "push button" "Goes to Pick a thread" >/dev/null 2>&1; }
refused=false
for _ in $(seq 10); do
  show note note
  if wait_until 10 no_target; then
    type_heard "idea"
    mark=$(said_count)
    xdotool key Return
    expect_heard "Return with no thread" "$mark" "Pick a thread first."
    refused=true
    break
  fi
  timeout 20 "$vesk" --testcopy close >>"$work/out.txt" 2>&1
  front "$notes"
  sleep 1
done
$refused || fail "the quick note always had a thread to go to"
timeout 20 "$vesk" --testcopy close >>"$work/out.txt" 2>&1

# --- The quick note typed into, then another program's window takes the keyboard: a
# window that was there, brought to the front as a click or Alt+Tab brings it, and a new
# one that takes the keyboard as it comes (a password prompt). Each time the note's
# closing is heard, what the user types next goes to that window, and the note brought
# back by its link is heard again, its field read as the keyboard's place, with its draft.
"$window" --title "Editor" --class editor,Editor --keys "$work/editor-keys.txt" >"$work/editor.id" &
helpers+=($!)
wait_until 100 test -s "$work/editor.id" || fail "the editor window did not open"
editor=$(head -n1 "$work/editor.id")
keyboard_in() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
front "$editor"
show note note
for way in brought new; do
  typed="call Bo $way"
  type_heard " $typed"
  mark=$(said_count)
  closes=$(count "card note close requested, open=true")
  if [ "$way" = brought ]; then
    other=$editor keys="$work/editor-keys.txt"
    xdotool windowactivate "$editor" 2>/dev/null
  else
    keys="$work/prompt-keys.txt"
    "$window" --title "Password" --class prompt,Prompt --keys "$keys" --take-keyboard >"$work/prompt.id" &
    prompt_pid=$!
    helpers+=("$prompt_pid")
    wait_until 100 test -s "$work/prompt.id" || fail "the password prompt did not open"
    other=$(head -n1 "$work/prompt.id")
  fi
  more_lines "card note close requested, open=true" "$closes" || fail "the quick note stayed as a $way window came"
  expect_heard "the quick note closed by a $way window" "$mark" "Quick note closed."
  wait_until 100 keyboard_in "$other" || fail "the $way window did not get the keyboard: it is on $(xdotool getwindowfocus 2>/dev/null)"
  xdotool type --delay 120 "later $way"
  xdotool key Return
  wait_until 150 grep -qxF "later $way" "$keys" \
    || fail "the $way window read \"$(tr '\n' '|' <"$keys" 2>/dev/null)\", not what was typed after the note closed"
  [ "$way" = new ] && { kill "$prompt_pid" 2>/dev/null; wait "$prompt_pid" 2>/dev/null; front "$editor"; }
  mark=$(said_count)
  show note note
  expect_heard "the quick note brought back after a $way window" "$mark" "notification Quick note"
  expect_heard "the quick note's field brought back after a $way window" "$mark" "Quick note text"
  # Orca 43 reads no line of a Qt field's text as the field takes the keyboard (its
  # current line comes back empty): the draft is there to read, as AT-SPI shows it.
  wait_until 50 eval '"$finder" --text vesk "text" "*" 2>/dev/null | grep -qF -- "$typed"' \
    || fail "the quick note came back without its draft: \"$("$finder" --text vesk "text" "*" 2>/dev/null)\""
done
timeout 20 "$vesk" --testcopy close >>"$work/out.txt" 2>&1

# --- The resume card: the note line opens its field, heard with its name and the note;
# the field is closed by command (no key closes a card here).
show resume resume
walk_to "push button|Your note ring Anna|" || fail "Tab never reached the note line: $(focus_now)"
mark=$(said_count)
xdotool key space
expect_heard "the resume card's note field" "$mark" "Your note text"
expect_heard "the resume card's note" "$mark" "ring Anna"
timeout 20 "$vesk" --testcopy close >>"$work/out.txt" 2>&1

# --- "Rename": the field opens heard with its name and the old name, selected, and what
# is typed replaces it.
show resume resume
walk_to "push button|Rename Quarterly plan|" || fail "Tab never reached \"Rename\": $(focus_now)"
mark=$(said_count)
xdotool key space
expect_heard "the rename field" "$mark" "Rename text"
expect_heard "the old name in the rename field" "$mark" "Quarterly plan"
xdotool type --delay 120 "Q1 plan"
xdotool key Return
renamed() { grep -qF '"title": "Q1 plan"' "$data/threads.json"; }
wait_until 100 renamed || fail "the typed name did not replace the old one: $(grep -o '"title": "[^"]*"' "$data/threads.json" | tr '\n' ' ')"
timeout 20 "$vesk" --testcopy close >>"$work/out.txt" 2>&1

# --- A fold says expanded and collapsed as Space opens and closes it: the thread's
# earlier notes on the Home window.
timeout 20 "$vesk" --testcopy home >>"$work/out.txt" 2>&1 || fail "handing over home failed"
home=$(window_named '^Vesk$') || fail "no Home window"
front "$home"
walk_to "push button|Earlier notes (1)|" || fail "Tab never reached \"Earlier notes (1)\": $(focus_now)"
mark=$(said_count)
xdotool key space
expect_heard "Space on \"Earlier notes\"" "$mark" "expanded"
mark=$(said_count)
xdotool key space
expect_heard "Space on \"Earlier notes\" again" "$mark" "collapsed"

# --- The Reflect tab, read as it is seen by Tab alone: the week box's heading and each
# figure with its label, then the thread's line named with its time.
walk_to "radio button|Your days|" || fail "Tab never reached \"Your days\": $(focus_now)"
xdotool key space
mark=$(said_count)
walk_to "heading|This week" || fail "Tab never reached the week box: $(focus_now)"
expect_heard "the week box's heading" "$mark" "This week"
mark=$(said_count)
xdotool key Tab
expect_heard "the week box's first figure" "$mark" "Tabs: "
# The thread was renamed "Q1 plan" above; its one place makes its line no fold.
mark=$(said_count)
walk_to "label|Q1 plan" || fail "Tab never reached the thread's line: $(focus_now)"
expect_heard "the day's heading with its weekday" "$mark" "day, "
expect_heard "the thread's line on its day" "$mark" "Q1 plan label"
spoken "$mark" | grep -qE "collapsed|expanded" \
  && fail "a line with one place is heard as a fold: $(spoken "$mark" | tr '\n' '|')"

# --- The shortcut recorder: "Change", the keys pressed, the new shortcut heard once.
timeout 20 "$vesk" --testcopy settings >>"$work/out.txt" 2>&1 || fail "handing over settings failed"
front "$home"
walk_to "push button|Change the quick note shortcut|" || fail "Tab never reached the shortcut's \"Change\": $(focus_now)"
mark=$(said_count)
xdotool key space
expect_heard "recording a shortcut" "$mark" "Press the keys you want"
mark=$(said_count)
xdotool key ctrl+alt+k
expect_heard "the new shortcut" "$mark" "New shortcut: Ctrl Alt K"
grep -qF '"shortcut": "control option k"' "$data/state.json" || fail "the new shortcut was not stored"
sleep 2
[ "$(spoken "$mark" | grep -cF "New shortcut")" = 1 ] || fail "the new shortcut was not said once: $(spoken "$mark" | tr '\n' '|')"

# --- A card shown again is heard each time it comes: the evening card by its link, twice.
for round in first second; do
  front "$home"
  mark=$(said_count)
  show evening evening
  expect_heard "the evening card by its link, the $round time" "$mark" "Before you go"
  timeout 20 "$vesk" --testcopy close >>"$work/out.txt" 2>&1
done

stop_copy_quietly

# --- The setup's workday page with the keyboard alone, in a copy not set up yet (Monday
# to Friday, from 09:00 to 18:00).
echo '{"prefs": {"setupDone": false, "openAtLogin": false, "morningCard": false}}' >"$data/state.json"
export TOLM_SETUP_STEP=3
start_test_copy
setup=$(window_named '^Vesk$') || fail "no setup window"
front "$setup"
walk_to "check box|Sun|" || fail "Tab never reached the Sunday check box: $(focus_now)"
mark=$(said_count)
xdotool key space
expect_heard "Space on Sunday" "$mark" "Sun check box checked"
mark=$(said_count)
xdotool key space
expect_heard "Space on Sunday again" "$mark" "Sun check box not checked"
mark=$(said_count)
walk_to "spin button|I usually start|" || fail "Tab never reached the start time: $(focus_now)"
expect_heard "the start time" "$mark" "I usually start 09:00 spin button"
mark=$(said_count)
xdotool key Up
expect_heard "Up on the start time" "$mark" "09:30"
mark=$(said_count)
xdotool key Down
expect_heard "Down on the start time" "$mark" "09:00"
stop_copy_quietly

# --- The card key, pressed from another program's window: a test copy has no global
# keys, so this part runs the program itself, started as at login in the script's own
# home (its data folder there, its keys on the private display). Ctrl+Alt+Return, Escape,
# Ctrl+Alt+Return: the resume card is announced each time it comes, by its name ("Vesk":
# the card shows no heading over its one thread, and is named by its window). Escape is
# held until the card went, so that its release reaches the editor, not a window of the
# program that went (see above).
unset TOLM_DATA_DIR TOLM_SETUP_STEP
data="$HOME/.local/share/Halvorn"
log="$data/debug.log"
rm -rf "$data"
mkdir -p "$data/days"
echo '{"prefs": {"setupDone": true, "openAtLogin": false, "morningCard": false, "workdays": [1, 2, 3, 4, 5, 6, 7], "startTime": "00:00", "stopTime": "23:59"}}' \
  >"$data/state.json"
printf '{"threads": [%s]}\n' "$(thread plan "Quarterly plan" 5)" >"$data/threads.json"
printf '{"entries": [%s], "candidates": []}\n' "$(entry plan "Plan.odt" 60 5)" \
  >"$data/days/$(date -d '-4 hours' +%Y-%m-%d).json"
front "$editor"
"$vesk" --autostart >"$work/out.txt" 2>&1 &
pid=$!
helpers+=("$pid")
wait_for_line "$log" "shortcut registered: control option space" || fail "the program's keys were not registered"
for round in first second; do
  wait_until 100 keyboard_in "$editor" || fail "the editor did not have the keyboard before the card key, the $round time"
  mark=$(said_count)
  shown=$(count "card resume shown frame=(")
  closes=$(count "card resume close requested, open=true")
  xdotool key ctrl+alt+Return
  more_lines "card resume shown frame=(" "$shown" || fail "the card key showed no card, the $round time"
  expect_heard "the resume card by its key, the $round time" "$mark" "notification Vesk."
  xdotool keydown Escape
  more_lines "card resume close requested, open=true" "$closes" || fail "Escape did not close the card, the $round time"
  xdotool keyup Escape
done
wait_until 100 keyboard_in "$editor" || fail "the editor did not get the keyboard back after the card"
stop_copy_quietly

show_logs orca "$work/orca-tty.txt" debug.log "$work/debug-logs.txt" output "$work/outputs.txt"
end_orca
finish
