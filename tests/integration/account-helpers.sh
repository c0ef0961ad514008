# Sourced by the scripts that drive the account page of a test copy over AT-SPI, after
# session-helpers.sh: the program $vesk, the find tool $finder, the work folder $work and
# the debug log $log. Handing over a command, finding, clicking and reading controls,
# the settings tab in front, and a sign-in by the code the stand-in mails.
send() { timeout 120 "$vesk" --testcopy "$1" >>"$work/out.txt" 2>&1 || fail "handing over $1 failed"; }
# The centre of a showing control ("x y") by its role and name, scrolling the page
# under the pointer until it shows (bounded).
spot() {
  local found
  for _ in $(seq 60); do
    found=$("$finder" vesk "$1" "$2" 2>/dev/null) && { echo "$found"; return 0; }
    xdotool click --repeat 2 5
    sleep 0.2
  done
  return 1
}
# Clicks the control with the real pointer; false when it is not there.
press() {
  local at x y
  at=$(spot "push button" "$1") || return 1
  read -r x y <<<"$at"
  xdotool mousemove --sync "$x" "$y" click 1
}
# Whether a control with this role and name shows now (no scrolling).
shows() { "$finder" vesk "$1" "$2" >/dev/null 2>&1; }
hidden() { ! shows "$1" "$2"; }
# Whether the control with this role and name has the keyboard.
focused() { "$finder" --focused vesk "$1" "$2" >/dev/null 2>&1; }
# Whether the control with this role and name holds exactly this text.
holds() { [ "$("$finder" --text vesk "$1" "$2" 2>/dev/null)" = "$3" ]; }
# The Home window on the settings tab, in front, the pointer over its page column.
open_settings() {
  send settings
  wait_for_line "$log" "open url tolm://settings" || fail "no line for tolm://settings"
  id=$(window_named '^Vesk$') || { fail "no Home window on screen"; return 1; }
  xdotool windowactivate --sync "$id" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove --sync $((X + WIDTH * 2 / 3)) $((Y + HEIGHT / 2))
}
# Clicks into the code field, types the code once the field has the keyboard, and waits
# until the field holds it.
type_code() {
  local at x y
  at=$(spot "text" "6-digit code") || { fail "no code field"; return 1; }
  read -r x y <<<"$at"
  xdotool mousemove --sync "$x" "$y" click 1
  wait_until 300 focused "text" "6-digit code" || { fail "the code field never took the keyboard"; return 1; }
  xdotool type --delay 40 "$1"
  # A whole code may be taken at once, and its field go with it.
  wait_until 300 typed_code "$1" || { fail "the code field does not hold the code typed"; return 1; }
}
typed_code() { holds "text" "6-digit code" "$1" || hidden "text" "6-digit code"; }
# Signs in on the settings tab's sign-in panel with the address and the <n>th code the
# stand-in mailed to it; false when it did not come to the signed-in page.
# usage: sign_in_as <address> <n>
sign_in_as() {
  local code
  wait_until 300 shows "push button" "Continue with GitHub" || { fail "no sign-in panel on the signed-out settings tab"; return 1; }
  wait_until 300 focused "text" "Email" || { fail "the address field did not take the keyboard"; return 1; }
  xdotool type --delay 20 "$1"
  wait_until 300 holds "text" "Email" "$1" || { fail "the address field does not hold the address typed"; return 1; }
  xdotool key Return
  code=$(code_for "$1" "$2") || { fail "no sign-in code was mailed"; return 1; }
  type_code "$code" || return 1
  wait_until 300 shows "push button" "Sign out" || { fail "no signed-in page after the sign-in"; return 1; }
}
