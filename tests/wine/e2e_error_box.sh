#!/usr/bin/env bash
# The error box of ostracalc.exe under Wine (rig.sh): a division by zero shows
# the system's message box, captioned with the application title; the Enter
# that closes it closes it for good, fifty times over; a key held since before
# the box keeps its release; nothing typed or clicked behind the key that
# opened it reaches the window while it is up.
#   e2e_error_box.sh PORTABLE_FOLDER PLUGIN_DIR OUT_DIR TASKBAR_CHECK_EXE
set -euo pipefail
source "$(dirname "$0")/rig.sh" "$@"
start_program || finish
numlock off

type_keys "Alt+D" "0" alt+d
type_keys "8" "8" 8
type_keys "keypad/" "8" kpdiv
type_keys "0" "0" 0
# Its caption, the application title of ostracalc.exe: the name before the
# first dot, its first character kept as it is and the rest lowered.
# (The application's window has the same caption, and no size.)
box_window() {
  local id width
  for id in $(find_windows 0 --onlyvisible --name '^ostracalc$'); do
    width=$(window_width "$id")
    ((${width:-0} > 10)) && { echo "$id"; return 0; }
  done
  return 1
}
xdotool key "${key[enter]}"
for ((i = 0; i < 100 && $(count '^box ') == 0; i++)); do sleep 0.1; done
if box=$(box_window); then
  pass "Enter: an error box window captioned \"ostracalc\""
else
  no "Enter: no error box window captioned \"ostracalc\""
fi
if grep -q '^box ostracalc|Division by zero\.$' "$log"; then pass "error box text \"Division by zero.\""; else
  no "error box: $(grep '^box ' "$log" | tail -n 1)"
fi
# The system's message box: its dialog class, the error icon, OK alone, owned
# by the window.
if grep -q '^boxkind #32770 error OK form$' "$log"; then pass "the system's message box: error icon, OK, owned by the window"; else
  no "error box kind: $(grep '^boxkind ' "$log" | tail -n 1)"
fi
sleep 0.5
[[ -n ${box:-} ]] && shot "$out/error-box.png" "$box"
# Enter closes it for good: the box takes the press, and the release that
# follows in the window must not run "=" again and bring it back.
releases=$(($(count '^WM_(SYS)?KEYUP ') + 1))
xdotool keydown "${key[enter]}"
for ((i = 0; i < 50 && $(count '^boxclosed$') == 0; i++)); do sleep 0.1; done
xdotool keyup "${key[enter]}"
wait_releases "$releases" || no "the Enter release did not arrive"
sleep 1
if [[ $(count '^boxclosed$') == 1 && $(count '^box ') == 1 ]] && ! box_window >/dev/null; then
  pass "Enter closed the box, and it did not come back"
else
  no "after Enter: boxes shown $(count '^box '), closed $(count '^boxclosed$')"
fi
type_keys "the window takes keys again" "3" 3

# Fifty rounds: Enter opens the box ("=" of 8 / 0), Enter's press closes it,
# its release runs nothing; then Enter works as "=" again (5 + 1 = 6).
lost=0
for ((round = 1; round <= 50; round++)); do
  shown=$(count '^box ')
  closed=$(count '^boxclosed$')
  type_keys "round $round: 8 / 0" "0" esc 8 kpdiv 0 >/dev/null
  xdotool key "${key[enter]}"
  for ((i = 0; i < 100 && $(count '^box ') == shown; i++)); do sleep 0.05; done
  releases=$(($(count '^WM_(SYS)?KEYUP ') + 1))
  xdotool keydown "${key[enter]}"
  for ((i = 0; i < 100 && $(count '^boxclosed$') == closed; i++)); do sleep 0.05; done
  xdotool keyup "${key[enter]}"
  wait_releases "$releases" >/dev/null || true
  type_keys "round $round: 5 + 1 Enter" "6" esc 5 kpplus 1 enter >/dev/null
  if [[ $(count '^box ') != $((shown + 1)) || $(count '^boxclosed$') != $((closed + 1)) || $(display) != 6 ]]; then
    lost=$((lost + 1))
    echo "round $round: boxes shown $(($(count '^box ') - shown)), closed $(($(count '^boxclosed$') - closed)), display \"$(display)\""
  fi
done
((lost == 0)) && pass "50 rounds of Enter closing the box: 0 lost" || no "50 rounds of Enter closing the box: $lost went wrong"

# open_box_with_enter: "=" by Enter; waits for the box.
open_box_with_enter() {
  local shown
  shown=$(count '^box ')
  xdotool key "${key[enter]}"
  for ((i = 0; i < 100 && $(count '^box ') == shown; i++)); do sleep 0.05; done
}
# close_boxes: OK clicked on every box open, the last one shown first (a box
# opened inside another comes up where it is).
close_boxes() {
  local x y open
  for ((open = $(count '^box ') - $(count '^boxclosed$'); open > 0; open--)); do
    read -r x y < <(grep '^boxok ' "$log" | tail -n 1 | cut -d' ' -f2-)
    xdotool mousemove "$x" "$y" click 1
    for ((i = 0; i < 100 && $(count '^box ') - $(count '^boxclosed$') >= open; i++)); do sleep 0.05; done
  done
  xdotool mousemove 0 0
}

# 7 held down before the box opens and let go once it is closed with the
# mouse: the box never had 7 pressed, so 7's release is the window's.
type_keys "Escape 8" "8" esc 8
type_keys "/ 0" "0" kpdiv 0
xdotool keydown "${key[7]}"
open_box_with_enter
close_boxes
# Held on a moment, as a finger is, 7 repeats into the window: Qt forgets the
# keys it saw go down when the box takes the keyboard, and drops the release
# of a key it has not seen go down since.
sleep 0.3
releases=$(($(count '^WM_(SYS)?KEYUP ') + 1))
xdotool keyup "${key[7]}"
wait_releases "$releases" || no "7's release did not arrive"
expect_display "7 held through the box, released after it is closed" "7" "" ""

# What is typed and clicked while the program is busy with the key that opens
# the box waits in the queue behind it (the plugin holds the program up at
# that key's release): 5, and a click on "=". None of it may run while the box
# is up: no 5 entered, no second box from the click.
type_keys "Escape 8" "8" esc 8
type_keys "/ 0" "0" kpdiv 0
shown=$(count '^box ')
lines=$(count '^display ')
echo 13 >"$log.stall"
xdotool key "${key[enter]}"
for ((i = 0; i < 100 && $(count '^stalled 13$') == 0; i++)); do sleep 0.05; done
xdotool key "${key[5]}" mousemove $((left + 440 + 17)) $((top + 97 + 116 + 15)) click 1 mousemove 0 0
touch "$log.go"
for ((i = 0; i < 100 && $(count '^box ') == shown; i++)); do sleep 0.05; done
sleep 2 # what waited in the queue is dispatched by the box's own loop
boxes=$(($(count '^box ') - shown))
during=$(display)
close_boxes
if [[ $boxes == 1 && $during == 0 && $(count '^display ') == "$lines" ]]; then
  pass "keys and clicks queued behind the box's key: one box, display stays \"0\""
else
  no "keys and clicks queued behind the box's key: $boxes boxes, display \"$during\" while up, \"$(display)\" after"
fi
type_keys "the division is still pending: 2 Enter" "4" 2 enter
echo "Screenshot: $out/error-box.png; read back: $log"
finish
