#!/usr/bin/env bash
# Key profile: the instructions the calculator and the key floor run for one
# key, from the key's X event to the end of the frame it draws, step by step
# (callgrind; the same on every run, whatever else the machine is doing).
#
#   bench/key_profile.sh [-n KEYS] [-b BUILD_DIR] [-k KINDS] [-o DIR] [LABEL=PROGRAM ...]
#
# KEYS (default 10) keys of each kind counted, after 2 not counted. KINDS
# (default "digit equals type"). LABEL=PROGRAM adds another build of the
# calculator. Every program runs under callgrind with bench/key_profile.cpp
# preloaded, which counts only from the key's event to the frame's flush, one
# program and kind at a time on a private Xvfb, keys sent by
# bench/keywatch.c; then once more without callgrind, counting the events the
# application's event filters see per key. (Some 3 minutes per program and
# kind: kinds can be run side by side, each in a run of its own, -k KIND.) Prints a Markdown table per kind:
# instructions per key of each step (inclusive: a step's figure holds those
# of the steps under it), and the event counts. -o DIR keeps callgrind's files
# there (LABEL.KIND.PID), for callgrind_annotate or KCachegrind. Installs what it needs as
# bench/key_latency.sh does, and valgrind.
set -euo pipefail

cd "$(dirname "$0")/.."
keys=10
build=build
kinds="digit equals type"
keep=
while getopts n:b:k:o: opt; do
  case $opt in
  o) keep=$OPTARG ;;
  n) keys=$OPTARG ;;
  b) build=$OPTARG ;;
  k) kinds=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [[ ${OSTRACALC_BENCH_NO_INSTALL:-} != 1 ]]; then
  tools/install-packages.sh libx11-dev libxdamage-dev libxtst-dev xvfb dbus valgrind
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target ostracalc key_floor keywatch key_profile >/dev/null
watch=$PWD/$build/bench/keywatch
hook=$PWD/$build/bench/libkey_profile.so

labels=(calculator floor)
programs=("$PWD/$build/ui/ostracalc" "$PWD/$build/bench/key_floor")
for extra in "$@"; do
  labels+=("${extra%%=*}")
  programs+=("$(realpath "${extra#*=}")")
done

source tests/support/on_xvfb.sh
source bench/calculator_keys.sh
start_session -screen 0 2400x1400x24 -br
mkdir -p "$work/home" "$work/run" "$work/cg"
chmod 700 "$work/run"
run_env=(env -i "PATH=$PATH" "HOME=$work/home" "XDG_RUNTIME_DIR=$work/run" "LANG=C.UTF-8"
  "DISPLAY=$xvfb_display")
if command -v dbus-daemon >/dev/null; then
  { read -r bus_address && read -r bus_pid; } < <("${run_env[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
  session_pids+=("$bus_pid")
  run_env+=("DBUS_SESSION_BUS_ADDRESS=$bus_address")
fi

# One program and kind per run of the watcher, each counting its kind's
# timed key. (Programs under callgrind side by side on one display did not
# all get their keys.) mode "callgrind": under callgrind; "count": counting
# events.
config() {
  local mode=$1 label=$2 program=$3 kind=$4 timed keycode command
  timed=$(calculator_timed_key "$kind")
  keycode=$("${run_env[@]}" "$watch" -k "${timed#* }")
  command="env LD_PRELOAD=$hook OSTRACALC_PROFILE_KEY='${timed% *} $keycode 2'"
  if [[ $mode == callgrind ]]; then
    command+=" valgrind --tool=callgrind --collect-atstart=no"
    command+=" --callgrind-out-file=$work/cg/$label.$kind.%p $program"
    # Under callgrind the programs run some 50 times slower.
    calculator_program "$label.$kind" "$command" 400
  else
    calculator_program "$label.$kind" "env OSTRACALC_PROFILE_COUNT=$label.$kind ${command#env } $program"
  fi
  calculator_key "$label.$kind" "$kind"
}
for i in "${!labels[@]}"; do
  for kind in $kinds; do
    echo "Profiling ${labels[i]}, $kind, under callgrind ($keys keys)..." >&2
    config callgrind "${labels[i]}" "${programs[i]}" "$kind" >"$work/config"
    "${run_env[@]}" "$watch" -r 1 -w 2 -b "$keys" -t 60000 "$work/config" >>"$work/callgrind.times" 2>>"$work/callgrind.log" ||
      { tail -20 "$work/callgrind.log" >&2; exit 1; }
    config count "${labels[i]}" "${programs[i]}" "$kind" >"$work/config"
    "${run_env[@]}" "$watch" -r 1 -w 2 -b "$keys" "$work/config" >/dev/null 2>>"$work/count.log" ||
      { tail -20 "$work/count.log" >&2; exit 1; }
  done
done

# The steps, by the function whose inclusive cost is the step's.
steps=(
  "X event to Qt's key event (xcb)|QXcbConnection::handleXcbEvent("
  "key delivery: shortcut map, event filters, the receiver|QGuiApplicationPrivate::processKeyEvent("
  "  application event filters, all passes|QCoreApplicationPrivate::sendThroughApplicationEventFilters("
  "    key-release hook|ostracalc::KeyReleaseHook::eventFilter("
  "      keyboard-map lookup|ostracalc::ReadKeymapKeysyms("
  "  dialog-keys filter|ostracalc::DialogKeys::eventFilter("
  "  shortcut map (Alt+H)|QShortcutMap::tryShortcut("
  "  handler: key table, core, display|ostracalc::TForm1::ApplicationEvents1Message("
  "  handler: display type (Alt+H)|ostracalc::TForm1::ActionHexExecute("
  "  floor's key handlers|KeyFloor::keyReleaseEvent("
  "  floor's key handlers (Alt+H)|KeyFloor::keyPressEvent("
  "    QLineEdit::setText|QLineEdit::setText("
  "      accessibility updates|QAccessible::updateAccessibility("
  "    buttons enabled or greyed|QWidget::setEnabled("
  "repaint: paint and flush|QWidgetRepaintManager::paintAndFlush("
  "  display line's paint|QLineEdit::paintEvent("
  "    style primitives (frame, panel)|QProxyStyle::drawPrimitive("
  "    style primitives (frame, panel)|QFusionStyle::drawPrimitive("
  "  buttons' paint|QPushButton::paintEvent("
  "  radio items' paint|QRadioButton::paintEvent("
  "  flush to the X server|QBackingStore::flush("
  "  waits for the X server (round trips)|QXcbConnection::sync("
)

if [[ -n $keep ]]; then
  mkdir -p "$keep"
  cp "$work"/cg/* "$keep"/
fi

echo "Key profile on $(date -u +%Y-%m-%d), $keys keys of each kind after 2 not counted;" \
  "instructions per key (callgrind), inclusive."
for kind in $kinds; do
  echo
  echo "### $kind ($(calculator_timed_key "$kind"))"
  echo
  header="| step |"
  rule="|---|"
  for label in "${labels[@]}"; do
    header+=" $label |"
    rule+="---|"
  done
  echo "$header"
  echo "$rule"
  declare -A cost=()
  for label in "${labels[@]}"; do
    file=$(ls "$work/cg/$label.$kind".* 2>/dev/null | while read -r f; do
      [[ $(sed -n 's/^summary: //p' "$f") != 0 ]] && echo "$f"; done | head -1)
    [[ -n $file ]] || continue
    callgrind_annotate --inclusive=yes --threshold=100 "$file" 2>/dev/null >"$work/annotate.$label.$kind"
    cost[$label,total]=$(sed -n 's/^summary: //p' "$file")
    for step in "${steps[@]}"; do
      name=${step#*|}
      # Recursive entries ("'2") are left out: their cost is in the outer one.
      value=$({ grep -F "$name" "$work/annotate.$label.$kind" || true; } | { grep -v "'[0-9]" || true; } |
        head -1 | awk '{ gsub(",", "", $1); print $1 }')
      [[ -n $value ]] && cost[$label,${step%%|*}]=$((${cost[$label,${step%%|*}]:-0} > value ? ${cost[$label,${step%%|*}]:-0} : value))
    done
  done
  row() { # title -> one table row, instructions per key in thousands
    local line="| $1 |" label
    for label in "${labels[@]}"; do
      if [[ -n ${cost[$label,$1]:-} ]]; then
        line+=" $(awk -v v="${cost[$label,$1]}" -v n="$keys" 'BEGIN { printf "%.1f k", v / n / 1000 }') |"
      else
        line+=" - |"
      fi
    done
    echo "$line"
  }
  row total
  seen=
  for step in "${steps[@]}"; do
    title=${step%%|*}
    [[ $seen == *"|$title|"* ]] && continue
    seen+="|$title|"
    any=
    for label in "${labels[@]}"; do [[ -n ${cost[$label,$title]:-} ]] && any=1; done
    [[ -n $any ]] && row "$title"
  done
  # Events handed to the application's event filters for the last key
  # counted, by Qt's event type (6 KeyPress, 7 KeyRelease, 12 Paint, 51
  # ShortcutOverride, 77 UpdateRequest, ...).
  line="| events through the application's filters (Qt type=count) |"
  for label in "${labels[@]}"; do
    line+=" $({ grep "key_profile: $label.$kind key" "$work/count.log" || true; } | tail -1 | sed 's/.*key [0-9]*: *//') |"
  done
  echo "$line"
  unset cost
done
