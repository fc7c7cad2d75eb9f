#!/usr/bin/env bash
# Where ostracalc.exe's window comes up under Wine (rig.sh), and its size: the
# 485 x 288 client area, the whole frame centred on the screen as Windows has
# it (GetWindowRect); a click where the layout puts "7"; Alt+F4.
#   e2e_placement.sh PORTABLE_FOLDER PLUGIN_DIR OUT_DIR TASKBAR_CHECK_EXE
set -euo pipefail
source "$(dirname "$0")/rig.sh" "$@"
start_program || finish

width=$(awk '/^ *Width:/ {print $2}' <<<"$geometry")
height=$(awk '/^ *Height:/ {print $2}' <<<"$geometry")
if [[ ${width}x$height == 485x288 ]]; then pass "client area 485x288"; else no "client area ${width}x$height, expected 485x288"; fi
# Windows has no window manager to centre the window: the program centres
# the frame, title bar and border included, on the screen.
for ((i = 0; i < 50 && $(count '^frame ') == 0; i++)); do sleep 0.1; done
read -r l t r b w h < <(awk '/^frame / {print $2, $3, $4, $5, $7, $8}' "$log")
off_x=$((l + r - w)) off_y=$((t + b - h)) # twice the distance of the centres
if [[ -n ${b:-} ]] && ((b - t > height && ${off_x#-} <= 1 && ${off_y#-} <= 1)); then
  pass "frame ($l,$t)-($r,$b) centred on the ${w}x$h screen"
else
  no "frame $(grep '^frame ' "$log"), not centred, or no taller than the client area"
fi

type_keys "Alt+D" "0" alt+d
# A click at "7": Panel3 at (0, 97), the button at (240, 80), 35 x 30.
xdotool mousemove $((left + 240 + 17)) $((top + 97 + 80 + 15)) click 1
for ((i = 0; i < 50 && $(display) != 7; i++)); do sleep 0.1; done
[[ $(display) == 7 ]] && pass "click at \"7\" shows \"7\"" || no "click at \"7\": display \"$(display)\""
xdotool mousemove 0 0
sleep 0.5
shot "$out/window.png" "$window"

stop_program Alt+F4
echo "Screenshot: $out/window.png; read back: $log"
finish
