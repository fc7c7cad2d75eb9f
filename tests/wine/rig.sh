# Sourced by the Windows end-to-end tests (e2e_*.sh): ostracalc.exe from the
# portable folder under Wine, driven by real X events (xdotool, XTest) that
# Wine turns into Windows key and mouse messages. What the window shows is
# read back by the test-only plugin (readback_plugin.cpp) loaded into the
# unchanged program; captions and sizes are read from the X windows Wine
# makes. Each test runs through wine.sh script: WINEPREFIX set, an Xvfb of
# its own. The tests share the build's Wine prefix, so they run one at a time.
#   source rig.sh PORTABLE_FOLDER PLUGIN_DIR OUT_DIR TASKBAR_CHECK_EXE
# Then start_program starts the program and waits for its window; each check
# prints PASS or FAIL, and finish ends the test with the count.
folder=$1 plugins=$2 out=$3 taskbar_check=$4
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
finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0 && passes > 0))
  exit
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/x11_windows.sh"

caption='Ostra Calculator    by Pellam'
program=
end_program() {
  if [[ -n $program ]] && kill -0 "$program" 2>/dev/null; then kill "$program" 2>/dev/null || true; fi
}
trap end_program EXIT

# start_program [NAME=VALUE...]: ostracalc.exe from the folder, with the
# readback plugin writing to $log (emptied first) and the variables given; once
# its window is mapped: program (its process), window (the X window of its
# client area), left and top (where that is on the screen), geometry (its
# xwininfo). Without a window manager keys reach the window only once it has
# the focus: it is given it, and the display line's first text is waited for.
# Status 1 (and a failed check) when no window comes.
start_program() {
  : >"$log"
  # Wine hands a program QT_* variables only when they are set as WINEQT_*.
  (cd "$folder" && exec env WINEQT_QPA_GENERIC_PLUGINS=ostracalcreadback WINEQT_PLUGIN_PATH="Z:$plugins" \
    OSTRACALC_READBACK="Z:$log" "$@" wine ./ostracalc.exe) >>"$out/program.log" 2>&1 &
  program=$!
  if ! window=$(find_window 60 --onlyvisible --name "^$caption\$"); then
    no "no window captioned \"$caption\""
    return 1
  fi
  pass "window captioned \"$caption\""
  # The X window Wine maps for a top-level window is its client area (Wine
  # draws no frame of its own when a window manager could).
  geometry=$(xwininfo -id "$window")
  left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
  top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
  xdotool windowfocus --sync "$window"
  local i
  for ((i = 0; i < 50 && $(count '^display ') == 0; i++)); do sleep 0.1; done
}

# stop_program LABEL: Alt+F4 on the window; the program must end with 0.
stop_program() {
  local label=$1 status=0
  xdotool windowfocus --sync "$window" key alt+F4
  timeout 30 tail --pid="$program" -f /dev/null || no "ostracalc.exe did not end after $label"
  wait "$program" || status=$?
  [[ $status == 0 ]] && pass "closed with $label, exit code 0" || no "$label: exit code $status"
}

# Keys by keycode of Xvfb's US keyboard: xdotool would otherwise add Shift to
# reach a keysym (KP_1 is level 2 of its key), which spoils the Num Lock cases.
# A one-digit number would read as a digit, so Escape goes by its name.
declare -A key=(
  [0]=19 [1]=10 [2]=11 [3]=12 [4]=13 [5]=14 [6]=15 [7]=16 [8]=17 [9]=18
  [b]=56 [d]=40 [h]=43 [o]=32 [f12]=96
  [kp0]=90 [kp1]=87 [kp2]=88 [kp3]=89 [kp4]=83 [kp9]=81
  [kpmul]=63 [kpplus]=86 [kpminus]=82 [kpdiv]=106 [kpenter]=104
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

# Waits until the program has taken N key releases from its queue in all,
# then a moment for their handlers to finish.
wait_releases() {
  local want=$1 i
  for ((i = 0; i < 200; i++)); do
    (($(count '^WM_(SYS)?KEYUP ') >= want)) && { sleep 0.3; return 0; }
    sleep 0.05
  done
  return 1
}

# type_keys LABEL EXPECTED CHORD...: the chords typed, then the display must
# read EXPECTED, with no other text shown on the way when EXPECTED is what it
# showed before ("nothing happens").
type_keys() {
  local label=$1 expected=$2
  shift 2
  local args
  mapfile -t args < <(xdotool_args "$@")
  type_xdotool "$label" "$expected" "$(releases_in "$@")" "${args[@]}"
}

# type_xdotool LABEL EXPECTED RELEASES XDOTOOL_ARGUMENTS...: the same for keys
# given as xdotool's arguments, which release RELEASES keys in all.
type_xdotool() {
  local label=$1 expected=$2 releases=$3
  shift 3
  local before_text before_lines
  before_text=$(display)
  before_lines=$(count '^display ')
  releases=$(($(count '^WM_(SYS)?KEYUP ') + releases))
  xdotool "$@"
  if ! wait_releases "$releases"; then
    no "$label: the program did not take all key releases"
    return
  fi
  expect_display "$label" "$expected" "$before_text" "$before_lines"
}

# expect_display LABEL EXPECTED BEFORE_TEXT BEFORE_LINES: the display must
# read EXPECTED; when that is BEFORE_TEXT, with no change since the log had
# BEFORE_LINES display lines.
expect_display() {
  local label=$1 expected=$2 before_text=$3 before_lines=$4 i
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
  for ((i = 0; i < 50 && $(display) != "$expected"; i++)); do sleep 0.1; done
  if [[ $(display) == "$expected" ]]; then pass "$label: \"$expected\""; else no "$label: display \"$(display)\", expected \"$expected\""; fi
}

# taskbar_check MODE...: taskbar_check.exe, Win32 calls from another process;
# its PASS and FAIL lines are checks of this test.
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
