#!/usr/bin/env bash
# ostracalc.exe from the portable folder under Wine, driven by real X events
# (xdotool, XTest) that Wine turns into Windows key and mouse messages. What
# the window shows is read back by the test-only plugin (readback_plugin.cpp)
# loaded into the unchanged program; captions and sizes are read from the X
# windows Wine makes.
# Runs through wine.sh script (WINEPREFIX set, an Xvfb of its own).
#   e2e.sh PORTABLE_FOLDER PLUGIN_DIR OUT_DIR WINDOW_ICON_XPM TASKBAR_CHECK_EXE
set -euo pipefail
folder=$1 plugins=$2 out=$3 window_xpm=$4 taskbar_check=$5
rm -rf "$out"
mkdir -p "$out"
log=$out/readback.log
: >"$log"
failures=0
passes=0
pass() {
  echo "PASS: $*"
  passes=$((passes + 1))
}
no() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Keys by keycode of Xvfb's US keyboard: xdotool would otherwise add Shift to
# reach a keysym (KP_1 is level 2 of its key), which spoils the Num Lock cases.
# A one-digit number would read as a digit, so Escape goes by its name.
declare -A key=(
  [0]=19 [1]=10 [2]=11 [3]=12 [4]=13 [5]=14 [6]=15 [7]=16 [8]=17 [9]=18
  [b]=56 [d]=40 [h]=43 [o]=32
  [kp0]=90 [kp1]=87 [kp2]=88 [kpmul]=63 [kpplus]=86 [kpminus]=82 [kpdiv]=106 [kpenter]=104
  [enter]=36 [esc]=Escape [shift]=50 [ctrl]=37 [alt]=64 [numlock]=77
)
# "alt+shift+h": modifiers down first and up last, as a typist does.
xdotool_args() {
  local chord keys i
  for chord in "$@"; do
    IFS=+ read -r -a keys <<<"$chord"
    for ((i = 0; i < ${#keys[@]}; i++)); do printf '%s\n' keydown "${key[${keys[i]}]}"; done
    for ((i = ${#keys[@]} - 1; i >= 0; i--)); do printf '%s\n' keyup "${key[${keys[i]}]}"; done
  done
}
releases_in() {
  local chord keys n=0
  for chord in "$@"; do
    IFS=+ read -r -a keys <<<"$chord"
    n=$((n + ${#keys[@]}))
  done
  echo "$n"
}
count() { grep -c -E "$1" "$log" || true; }
display() { { grep '^display ' "$log" || true; } | tail -n 1 | cut -c9-; }

# Waits until the program has taken N more key releases from its queue than
# before, then a moment for their handlers to finish.
wait_releases() {
  local want=$1 i
  for ((i = 0; i < 200; i++)); do
    (($(count '^WM_(SYS)?KEYUP ') >= want)) && { sleep 0.3; return 0; }
    sleep 0.05
  done
  return 1
}

# type LABEL EXPECTED CHORD...: the chords typed, then the display must read
# EXPECTED, with no other text shown on the way when EXPECTED is what it
# showed before ("nothing happens").
type_keys() {
  local label=$1 expected=$2
  shift 2
  local before_text before_lines releases
  before_text=$(display)
  before_lines=$(count '^display ')
  releases=$(($(count '^WM_(SYS)?KEYUP ') + $(releases_in "$@")))
  mapfile -t args < <(xdotool_args "$@")
  xdotool "${args[@]}"
  if ! wait_releases "$releases"; then
    no "$label: the program did not take all key releases"
    return
  fi
  if [[ $expected == "$before_text" ]]; then
    local after_lines
    after_lines=$(count '^display ')
    if [[ $(display) == "$expected" && $after_lines == "$before_lines" ]]; then
      pass "$label: display stays \"$expected\""
    else
      no "$label: display changed to \"$(display)\" ($((after_lines - before_lines)) changes), expected none"
    fi
    return
  fi
  local i
  for ((i = 0; i < 50 && $(display) != "$expected"; i++)); do sleep 0.1; done
  if [[ $(display) == "$expected" ]]; then pass "$label: \"$expected\""; else no "$label: display \"$(display)\", expected \"$expected\""; fi
}

numlock() {
  local want=$1 state
  state=$(xset q | grep -o 'Num Lock: *o[nf]*' | awk '{print $3}')
  if [[ $state != "$want" ]]; then type_keys "Num Lock $want" "$(display)" numlock; fi
  state=$(xset q | grep -o 'Num Lock: *o[nf]*' | awk '{print $3}')
  [[ $state == "$want" ]] || no "Num Lock could not be set $want"
}

# A held key repeats on this server, as on a desktop.
xset r on
# ImageMagick's converter for the screenshots (Debian also names it by version).
convert=$(command -v convert-im6.q16 || command -v convert || true)
# By window: Wine gives a box an X window that a capture of the whole screen
# shows black, though the box is drawn.
shot() { [[ -n $convert ]] && xwd -id "$2" -silent | "$convert" xwd:- "$1" 2>/dev/null || true; }

# Wine hands a program QT_* variables only when they are set as WINEQT_*.
(cd "$folder" && WINEQT_QPA_GENERIC_PLUGINS=ostracalcreadback WINEQT_PLUGIN_PATH="Z:$plugins" \
  OSTRACALC_READBACK="Z:$log" exec wine ./ostracalc.exe) >"$out/program.log" 2>&1 &
program=$!
caption='Ostra Calculator    by Pellam'
if ! window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1); then
  no "no window captioned \"$caption\""
  kill "$program"
  exit 1
fi
pass "window captioned \"$caption\""
# The X window Wine maps for a top-level window is its client area (Wine draws
# no frame of its own when a window manager could).
geometry=$(xwininfo -id "$window")
width=$(awk '/^ *Width:/ {print $2}' <<<"$geometry")
height=$(awk '/^ *Height:/ {print $2}' <<<"$geometry")
if [[ ${width}x$height == 485x288 ]]; then pass "client area 485x288"; else no "client area ${width}x$height, expected 485x288"; fi
# Windows has no window manager to centre the window: the program centres
# the frame, title bar and border included, on the screen.
for ((i = 0; i < 50 && $(count '^frame ') == 0; i++)); do sleep 0.1; done
read -r l t r b w h < <(awk '/^frame / {print $2, $3, $4, $5, $7, $8}' "$log")
off_x=$((l + r - w)) off_y=$((t + b - h))  # twice the distance of the centres
if [[ -n ${b:-} ]] && ((b - t > height && ${off_x#-} <= 1 && ${off_y#-} <= 1)); then
  pass "frame ($l,$t)-($r,$b) centred on the ${w}x$h screen"
else
  no "frame $(grep '^frame ' "$log"), not centred, or no taller than the client area"
fi
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")

# icon_mismatch WINDOW PICTURE: how many of the 1024 pixels of the 32 x 32
# image in WINDOW's _NET_WM_ICON differ from PICTURE (any image ImageMagick
# reads, 32 x 32): colour where opaque, and which pixels are transparent;
# "none" when the property holds no 32 x 32 image. _NET_WM_ICON is a list of
# images, each its width, its height, then one ARGB number per pixel.
icon_mismatch() {
  local window=$1 picture=$2
  awk -v want="$("$convert" "$picture" -depth 8 rgba:- | od -An -tu1 -v | tr -s ' \n' '  ')" '
    BEGIN { n = split(want, w, " ") }
    {
      sub(/^[^=]*= */, ""); m = split($0, v, /, */)
      for (i = 1; i + 1 <= m; i += 2 + v[i] * v[i + 1]) {
        if (v[i] != 32 || v[i + 1] != 32) continue
        found = 1; bad = 0
        for (p = 0; p < 1024; p++) {
          x = v[i + 2 + p]; a = int(x / 16777216); r = int(x / 65536) % 256; g = int(x / 256) % 256; b = x % 256
          wa = w[4 * p + 4]
          if ((a > 0) != (wa > 0) || (a > 0 && (r != w[4 * p + 1] || g != w[4 * p + 2] || b != w[4 * p + 3]))) bad++
        }
      }
    }
    END { print found ? bad : "none" }' < <(xprop -id "$window" -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON)
}

# The window's icon as Wine gives it to X (made from the icon Qt set with
# WM_SETICON): its 32 x 32 image is the window icon's drawing, pixel for pixel.
if [[ -n $convert ]]; then
  mismatch=$(icon_mismatch "$window" "$window_xpm")
  if [[ $mismatch == 0 ]]; then pass "window icon: the 32x32 drawing of window.xpm"; else
    no "window icon: $mismatch of 1024 pixels differ from window.xpm (none: no 32x32 icon)"
  fi
fi

# Without a window manager keys reach the window only once it has the focus.
xdotool windowfocus --sync "$window"
for ((i = 0; i < 50 && $(count '^display ') == 0; i++)); do sleep 0.1; done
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

# Division by zero: the error box with the application title as its caption.
type_keys "Escape" "0" esc
type_keys "8" "8" 8
type_keys "keypad/" "8" kpdiv
type_keys "0" "0" 0
# Its caption, the application title of ostracalc.exe: the name before the
# first dot, its first character kept as it is and the rest lowered.
# (The application's window has the same caption, and no size.)
box_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^ostracalc$' 2>/dev/null); do
    (($(xwininfo -id "$id" | awk '/^ *Width:/ {print $2}') > 10)) && { echo "$id"; return 0; }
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
shot "$out/error-box.png" "$box"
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

# The taskbar, as Windows would show it (Win32 calls from another process):
# the application's window has the button and owns the main window.
taskbar() {
  local line checks=0
  while read -r line; do
    checks=$((checks + 1))
    case $line in
    PASS:*) pass "taskbar: ${line#PASS: }" ;;
    FAIL:*) no "taskbar: ${line#FAIL: }" ;;
    *) echo "$line" ;;
    esac
  done < <(wine "$taskbar_check" "$@" 2>&1 || true)
  ((checks > 0)) || no "taskbar_check $1 said nothing"
}
taskbar windows
# Their icons, read inside the program: the application's window shows
# MAINICON (on the taskbar button and in Alt+Tab), the main window another.
if grep -q '^icons mainicon other$' "$log"; then pass "icons: MAINICON on the application's window, another on the window"; else
  no "icons (application's window, window): $(grep '^icons ' "$log" || echo none read)"
fi
# Minimised and restored from the taskbar button: the focus where it was.
focus_before=$(grep '^focus ' "$log" | tail -n 1)
taskbar minimize
taskbar restore
sleep 0.5
focus_after=$(grep '^focus ' "$log" | tail -n 1)
if [[ -n $focus_before && $focus_after == "$focus_before" ]]; then pass "restored with the ${focus_after}"; else
  no "focus before minimising \"$focus_before\", after restoring \"$focus_after\""
fi
type_keys "restored, the window takes keys" "7" esc 7

# A click at "7": Panel3 at (0, 97), the button at (240, 80), 35 x 30.
type_keys "Escape" "0" esc
xdotool mousemove $((left + 240 + 17)) $((top + 97 + 80 + 15)) click 1
for ((i = 0; i < 50 && $(display) != 7; i++)); do sleep 0.1; done
[[ $(display) == 7 ]] && pass "click at \"7\" shows \"7\"" || no "click at \"7\": display \"$(display)\""
xdotool mousemove 0 0
sleep 0.5
shot "$out/window.png" "$window"

xdotool windowfocus --sync "$window" key alt+F4
status=0
timeout 30 tail --pid="$program" -f /dev/null || no "ostracalc.exe did not end after Alt+F4"
wait "$program" || status=$?
[[ $status == 0 ]] && pass "closed with exit code 0" || no "exit code $status"

# Closed from the taskbar button's menu, the program ends as when its window closes.
: >"$log"
(cd "$folder" && WINEQT_QPA_GENERIC_PLUGINS=ostracalcreadback WINEQT_PLUGIN_PATH="Z:$plugins" \
  OSTRACALC_READBACK="Z:$log" exec wine ./ostracalc.exe) >>"$out/program.log" 2>&1 &
program=$!
if timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" >/dev/null; then
  taskbar close
  status=0
  timeout 30 tail --pid="$program" -f /dev/null || no "ostracalc.exe did not end after the taskbar button's Close"
  wait "$program" || status=$?
  [[ $status == 0 ]] && pass "closed from the taskbar button with exit code 0" || no "taskbar Close: exit code $status"
else
  no "the second start showed no window"
fi

echo "Screenshots: $out/window.png, $out/error-box.png ($log.box.png as Qt drew it); read back: $log"
echo "$passes passed, $failures failed"
((failures == 0))
