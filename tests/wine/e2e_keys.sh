#!/usr/bin/env bash
# Keys typed into ostracalc.exe under Wine (rig.sh): the Alt shortcuts and
# what their letters' releases do, digits with Shift and Ctrl, the keypad with
# Num Lock on and off, the keypad operators and Enter, a held key; characters
# that come with no key release.
#   e2e_keys.sh PORTABLE_FOLDER PLUGIN_DIR OUT_DIR TASKBAR_CHECK_EXE
set -euo pipefail
source "$(dirname "$0")/rig.sh" "$@"
start_program || finish
[[ $(display) == 0 ]] && pass "display shows \"0\" at start" || no "display at start \"$(display)\", expected \"0\""

numlock off
# Each Alt shortcut selects its display type on the press; its letter's release
# (WM_SYSKEYUP, Alt still down) enters nothing, though D and B are digits:
# entered in Dec or Bin they would be refused after a new entry began, "0".
type_keys "Alt+H in Olp" "0" alt+h
type_keys "hex digits 1 2" "12" 1 2
type_keys "Alt+D selects Dec, D enters nothing" "18" alt+d
type_keys "Alt+B selects Bin, B enters nothing" "0000000000010010" alt+b
type_keys "Alt+O selects Olp" "00012" alt+o
type_keys "Alt+H selects Hex" "12" alt+h
type_keys "Alt+Shift+H does nothing" "12" alt+shift+h
type_keys "Alt+H with Hex selected does nothing" "12" alt+h
grep -q '^WM_SYSKEYUP 68 ' "$log" && pass "D released with Alt held arrives as WM_SYSKEYUP" ||
  no "no WM_SYSKEYUP for D"

type_keys "Alt+D" "18" alt+d
type_keys "Escape clears" "0" esc
type_keys "Shift+8" "8" shift+8
type_keys "Ctrl+8" "88" ctrl+8
type_keys "8" "888" 8

numlock on
type_keys "Escape" "0" esc
type_keys "keypad digits, Num Lock on" "120" kp1 kp2 kp0
numlock off
type_keys "Escape" "0" esc
type_keys "keypad digits, Num Lock off" "0" kp1 kp2
type_keys "then 7" "7" 7

type_keys "Escape" "0" esc
type_keys "6 keypad* 7 keypad Enter" "42" 6 kpmul 7 kpenter
type_keys "9 keypad- 3" "3" 9 kpminus 3
type_keys "keypad/ evaluates 9-3" "6" kpdiv
type_keys "2 Enter" "3" 2 enter
type_keys "4 keypad+ 5 keypad Enter" "9" 4 kpplus 5 kpenter

# A held key: Windows repeats WM_KEYDOWN (lParam bit 30 set) and sends one
# WM_KEYUP, so one digit.
type_keys "Escape" "0" esc
ups=$(count '^WM_KEYUP 53 ')
repeats=$(count '^WM_KEYDOWN 53 1$')
xdotool keydown "${key[5]}" sleep 1.5 keyup "${key[5]}"
wait_releases $(($(count '^WM_(SYS)?KEYUP ') + 1)) || true
repeats=$(($(count '^WM_KEYDOWN 53 1$') - repeats))
ups=$(($(count '^WM_KEYUP 53 ') - ups))
if ((repeats >= 2 && ups == 1)) && [[ $(display) == 5 ]]; then
  pass "held 5: $repeats repeated key-downs, one key-up, one digit \"5\""
else
  no "held 5: $repeats repeated key-downs, $ups key-ups, display \"$(display)\""
fi

# A character that Windows' TranslateMessage leaves in the queue beside a key
# press (the second of two a dead key and a digit make on German or French
# layouts), or makes of an Alt+keypad code when Alt comes up, reaches Qt as a
# WM_CHAR it did not take with a key-down: Qt makes it a press and release of
# no key, the character in the virtual-key field. No key was released: it
# enters nothing and runs nothing. The characters are posted to the window
# (F12, which does nothing, is typed after each to know that the program is
# done with it).
type_keys "Escape" "0" esc
type_keys "1" "1" 1
taskbar char 53
type_keys "a WM_CHAR '5' posted to the window enters nothing" "1" f12
type_keys "keypad+ 3" "3" kpplus 3
taskbar char 13
type_keys "a WM_CHAR 13 (Enter's character) posted to the window runs no \"=\"" "3" f12
type_keys "keypad Enter" "4" kpenter
# The same typed as Alt+keypad codes, where Wine makes characters of them.
numlock on
type_keys "Escape" "0" esc
type_keys "1" "1" 1
# alt_keypad LABEL EXPECTED CODE KEY KEY: Alt held over two keypad keys, which
# on Windows make the character CODE; checked only where Wine makes it.
alt_keypad() {
  local label=$1 expected=$2 code=$3 first=$4 second=$5 chars before_text before_lines releases
  chars=$(count '^WM_CHAR ')
  before_text=$(display)
  before_lines=$(count '^display ')
  releases=$(($(count '^WM_(SYS)?KEYUP ') + 4))
  xdotool keydown "${key[alt]}" key "${key[$first]}" key "${key[$second]}" keyup "${key[alt]}" key "${key[f12]}"
  wait_releases "$releases" || no "$label: the program did not take all key releases"
  if grep '^WM_CHAR ' "$log" | tail -n +$((chars + 1)) | grep -q "^WM_CHAR $code "; then
    expect_display "$label" "$expected" "$before_text" "$before_lines"
  else
    echo "NOT CHECKED: $label: Wine made no character of it"
  fi
}
alt_keypad "Alt+keypad 4 9 (the character \"1\") enters nothing" "1" 49 kp4 kp9
type_keys "keypad+ 3" "3" kpplus 3
alt_keypad "Alt+keypad 1 3 (Enter's character) runs no \"=\"" "3" 13 kp1 kp3
type_keys "keypad Enter" "4" kpenter
numlock off
finish
