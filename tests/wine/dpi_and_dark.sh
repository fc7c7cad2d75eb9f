#!/usr/bin/env bash
# ostracalc.exe from the portable folder under the display settings Windows
# users change, in a Wine prefix of its own made afresh:
#  - at 96, 144 and 192 pixels per inch (HKCU\Control Panel\Desktop\LogPixels)
#    Qt scales the window once, by the setting's ratio to 96: its client area
#    is 485 x 288 times that ratio (within a pixel) while Qt lays it out at
#    485 x 288; the display line's text grows by the ratio; the window's and
#    the application's icons show only their drawing's colours (no smoothing);
#    the frame is centred on the screen;
#  - in the desktop's dark mode (HKCU\...\Themes\Personalize\AppsUseLightTheme
#    = 0) the window keeps the system colours, as a Win32 window does: the
#    colours Qt has for the form, the display line and a button are the
#    system's, the screenshot shows the system's button face, and Qt asks
#    Windows for no dark title bar (Wine draws none, so that is read from Qt's
#    settings). That Qt sees the dark mode in this prefix is shown by starting
#    the program once with Qt's own dark-mode handling asked for
#    (QT_QPA_PLATFORM=windows:darkmode=2), whose palette is dark.
# The values come from the test-only readback plugin (readback_plugin.cpp),
# the sizes from the X windows Wine makes, the pictures from xwd.
# Runs through wine.sh script (an X display of its own).
#   dpi_and_dark.sh PORTABLE_FOLDER PLUGIN_DIR OUT_DIR
set -euo pipefail
folder=$1 plugins=$2 out=$3
source "$(dirname "$0")/../support/x11_windows.sh"
rm -rf "$out"
mkdir -p "$out"
export WINEPREFIX=$out/prefix
trap 'wineserver -k 2>/dev/null || true' EXIT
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
convert=$(command -v convert-im6.q16 || command -v convert)
caption='Ostra Calculator    by Pellam'
wineboot --init
wineserver -w

# setting KEY NAME DWORD: a user setting, read by programs started afterwards
# (the Wine server is restarted so that nothing keeps the old value).
setting() {
  wine reg add "$1" /v "$2" /t REG_DWORD /d "$3" /f >/dev/null
  wineserver -k 2>/dev/null || true
  wineserver -w
}

# run NAME [WINEQT_QPA_PLATFORM]: starts the program with the readback plugin,
# waits for its window and what the plugin reads once it is shown, takes a
# picture of it into OUT_DIR/NAME.png and closes it. Sets log, width, height.
run() {
  local name=$1 platform=${2:-} window i program
  log=$out/$name.log
  : >"$log"
  (cd "$folder" && exec env WINEQT_QPA_GENERIC_PLUGINS=ostracalcreadback WINEQT_PLUGIN_PATH="Z:$plugins" \
    ${platform:+WINEQT_QPA_PLATFORM=$platform} OSTRACALC_READBACK="Z:$log" wine ./ostracalc.exe) \
    >>"$out/program.log" 2>&1 &
  program=$!
  width=0 height=0
  if ! window=$(find_window 60 --onlyvisible --name "^$caption\$"); then
    no "$name: no window"
    kill "$program" 2>/dev/null || true
    return
  fi
  for ((i = 0; i < 100 && $(grep -c '^icon ' "$log") < 4; i++)); do sleep 0.1; done
  sleep 0.5
  # The X window Wine maps for a top-level window is its client area.
  width=$(xwininfo -id "$window" | awk '/^ *Width:/ {print $2}')
  height=$(xwininfo -id "$window" | awk '/^ *Height:/ {print $2}')
  xwd -id "$window" -silent | "$convert" xwd:- "$out/$name.png"
  xdotool windowfocus --sync "$window" key alt+F4
  timeout 30 tail --pid="$program" -f /dev/null || kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
}
line() { grep -m1 "^$1 " "$log" | cut -d' ' -f2- || true; }

# The height in pixels of the display line's text ("0") in the picture NAME:
# the pixels darker than three quarters white (the text's smoothed edges
# included) inside the line's box (6, 2, 473 x 21 at 96 pixels per inch,
# 3 pixels in from its edge), scaled by RATIO.
text_height() {
  local name=$1 ratio=$2
  "$convert" "$out/$name.png" -crop "$(awk -v r="$ratio" 'BEGIN {
      printf "%dx%d+%d+%d", (473 - 6) * r, (21 - 6) * r, (6 + 3) * r, (2 + 3) * r }')" +repage \
    -colorspace gray -threshold 75% -format '%@' info: | sed 's/^[0-9]*x\([0-9]*\)+.*/\1/'
}

# The colours Qt has for the window, each against the system colour a Win32
# window is drawn in.
check_colours() {
  local label=$1 where qt system n=0
  while read -r where qt system; do
    n=$((n + 1))
    [[ $qt == "$system" ]] && pass "$label: $where $qt, the system's" || no "$label: $where $qt, the system's $system"
  done < <(grep '^colour ' "$log" | cut -d' ' -f2-)
  ((n == 5)) || no "$label: $n colours read, expected 5"
}

for dpi in 96 144 192; do
  setting 'HKCU\Control Panel\Desktop' LogPixels "$dpi"
  run "dpi-$dpi"
  ratio=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
  want_w=$(awk -v r="$ratio" 'BEGIN { print 485 * r }')
  want_h=$(awk -v r="$ratio" 'BEGIN { print 288 * r }')
  if awk -v w="$width" -v h="$height" -v a="$want_w" -v b="$want_h" 'BEGIN { exit !((w - a) ^ 2 <= 1 && (h - b) ^ 2 <= 1) }'; then
    pass "$dpi dpi: client area ${width} x ${height} (485 x 288 times $ratio: $want_w x $want_h)"
  else
    no "$dpi dpi: client area ${width} x ${height}, expected $want_w x $want_h"
  fi
  read -r scale lw lh < <(line scale) || true
  [[ $scale == "$ratio" && $lw == 485 && $lh == 288 ]] && pass "$dpi dpi: Qt scales by $scale and lays out 485 x 288" ||
    no "$dpi dpi: Qt's scale $scale, layout ${lw} x ${lh}"
  # Qt places a window in its own pixels, each 1.5 or 2 of the screen's at
  # 144 and 192: there the frame's centre may be a screen pixel off.
  read -r l t r b _ sw sh < <(line frame) || true
  slack=$((dpi == 96 ? 1 : 4)) # twice the distance of the centres, squared
  if [[ -n ${sh:-} ]] && (((l + r - sw) ** 2 <= slack && (t + b - sh) ** 2 <= slack)); then
    pass "$dpi dpi: frame ($l,$t)-($r,$b) centred on the ${sw} x ${sh} screen"
  else
    no "$dpi dpi: frame $(line frame), not centred"
  fi
  while read -r which kind size stray; do
    [[ $size != none && $stray == 0 ]] && pass "$dpi dpi: the $which's $kind icon, $size pixels, only its drawing's colours" ||
      no "$dpi dpi: the $which's $kind icon, $size pixels, $stray pixels in colours its drawing does not have"
  done < <(grep '^icon ' "$log" | cut -d' ' -f2-)
  text=$(text_height "dpi-$dpi" "$ratio")
  if [[ $dpi == 96 ]]; then
    text96=$text
    ((text96 > 4)) && pass "96 dpi: the display's text is $text96 pixels high" || no "96 dpi: display text $text96 pixels high"
  elif awk -v t="$text" -v b="$text96" -v r="$ratio" 'BEGIN { exit !(t >= b * r * 0.85 - 1 && t <= b * r * 1.15 + 1) }'; then
    pass "$dpi dpi: the display's text is $text pixels high, $text96 at 96 dpi times $ratio"
  else
    no "$dpi dpi: the display's text is $text pixels high, expected about $text96 times $ratio"
  fi
  [[ $dpi == 96 ]] && check_colours "light mode"
done

# The desktop in dark mode, at 96 pixels per inch.
setting 'HKCU\Control Panel\Desktop' LogPixels 96
setting 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' AppsUseLightTheme 0
run dark-mode-qt-handling windows:darkmode=2
read -r _ _ qt_window system_window < <(grep '^colour form.Window ' "$log") || true
lightness() { echo $((16#${1:1:2} + 16#${1:3:2} + 16#${1:5:2})); }
if [[ ${qt_window:-} == \#?????? && $qt_window != "$system_window" ]] && (($(lightness "$qt_window") < 384)); then
  pass "dark mode seen by Qt: with its dark-mode handling asked for, the form's colour is $qt_window"
elif [[ $(line scheme) == dark ]]; then
  # From Qt 6.5 the windowsvista style, Qt's choice where Windows (here Wine)
  # is not Windows 11, keeps the light system palette in dark mode by itself;
  # Qt's colour scheme still shows what it sees.
  pass "dark mode seen by Qt: with its dark-mode handling asked for, its colour scheme is dark (the form's colour $qt_window, kept light by the style)"
else
  no "Qt does not see this prefix's dark mode (form colour ${qt_window:-none} with darkmode=2): the check below would prove nothing"
fi
[[ $(line darkmode) == "frames 1 style 1" ]] || no "darkmode=2 did not reach Qt: $(line darkmode)"
run dark-mode
check_colours "dark mode"
# The title bar Qt asks Windows for (Wine draws none): light, as Qt was told
# not to follow the dark mode there (Qt 6.4 does by default) nor in its palette.
[[ $(line darkmode) == "frames 0 style 0" ]] && pass "dark mode: Qt follows it neither in title bars nor in colours" ||
  no "dark mode: Qt's dark-mode handling $(line darkmode), expected frames 0 style 0"
scheme=$(line scheme)
[[ $scheme == light || $scheme == none ]] && pass "dark mode: Qt's colour scheme \"$scheme\" (none: before Qt 6.5)" ||
  no "dark mode: Qt's colour scheme \"$scheme\""
# What is drawn: the empty left half of the button panel, in the system's
# button face.
read -r _ _ _ face < <(grep '^colour form.Window ' "$log") || true
drawn=$("$convert" "$out/dark-mode.png" -crop 1x1+100+150 +repage -format '#%[hex:p{0,0}]' info: | tr '[:upper:]' '[:lower:]')
[[ ${drawn:0:7} == "${face:-none}" ]] && pass "dark mode: the window is drawn in the button face $face" ||
  no "dark mode: the window is drawn in ${drawn:0:7}, the button face is ${face:-unknown}"

echo "Pictures: $out/dpi-96.png, $out/dpi-144.png, $out/dpi-192.png, $out/dark-mode.png, $out/dark-mode-qt-handling.png"
echo "$passes passed, $failures failed"
# The prefix (some 700 MB) is kept only to look into a failure.
wineserver -k 2>/dev/null || true
wineserver -w
((failures == 0)) && rm -rf "$WINEPREFIX"
((failures == 0))
