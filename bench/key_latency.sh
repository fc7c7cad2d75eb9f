#!/usr/bin/env bash
# Key benchmark: how soon a key shows in the window, for the calculator, a
# bare Qt window doing the least for the same keys (bench/key_floor.cpp) and
# every peer calculator Debian ships, side by side on one private Xvfb,
# timed by bench/keywatch.c; on an idle machine and on one kept busy.
#
#   bench/key_latency.sh [-r ROUNDS] [-n BLOCK] [-w WARMUP] [-b BUILD_DIR] [-c idle|busy|both]
#                        [-s SHOTS_DIR] [-k KEEP_DIR] [LABEL=PROGRAM ...]
#
# ROUNDS (default 6) rounds of BLOCK (default 5) timed trials of each key in
# each program, each block after WARMUP (default 1) untimed: 30 of each by
# default (some 15 minutes per condition with the peers). LABEL=PROGRAM adds another build of the
# calculator, typed the same keys (e.g. 'before=/tmp/old/ui/ostracalc').
# -c picks the conditions (default both). -s writes screenshots of the first
# trial of each key of each program into SHOTS_DIR (xwd). -k keeps each
# key's times, in the order typed, in KEEP_DIR/CONDITION.txt (one line a key:
# program, kind, first, display, settled ms). Installs what it
# needs with apt (OSTRACALC_BENCH_NO_INSTALL=1 skips this), builds the
# calculator, the floor and the watcher in BUILD_DIR (default build), and
# prints a Markdown table per condition: medians and 90th percentiles, and
# each median's ratio to the floor's and to KCalc's.
set -euo pipefail

cd "$(dirname "$0")/.."
rounds=6
block=5
warmup=1
build=build
conditions=both
shots=
keep=
while getopts r:n:w:b:c:s:k: opt; do
  case $opt in
  r) rounds=$OPTARG ;;
  n) block=$OPTARG ;;
  w) warmup=$OPTARG ;;
  b) build=$OPTARG ;;
  c) conditions=$OPTARG ;;
  s) shots=$(realpath "$OPTARG") ;;
  k) mkdir -p "$OPTARG" && keep=$(realpath "$OPTARG") ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case $conditions in idle | busy) ;; both) conditions="idle busy" ;; *) echo "-c idle|busy|both" >&2; exit 2 ;; esac

# The watcher's headers (Xlib, DAMAGE, XTEST), the X server, xwd for the
# screenshots, the session bus, and the peers (xfonts-base so that xcalc
# draws its captions).
# (xcalc comes with x11-apps.)
packages=(libx11-dev libxdamage-dev libxtst-dev xvfb x11-apps xfonts-base dbus
  kcalc speedcrunch galculator)
if [[ ${OSTRACALC_BENCH_NO_INSTALL:-} != 1 ]]; then
  tools/install-packages.sh "${packages[@]}"
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target ostracalc key_floor keywatch >/dev/null
watch=$PWD/$build/bench/keywatch

prio=()
((EUID == 0)) && prio=(nice -n -10)
source tests/support/on_xvfb.sh
# Room for every window side by side: no window covers another, so every
# drawing reaches the screen and is reported.
start_session -screen 0 2400x1400x24 -br
((EUID == 0)) && renice -n -10 -p "$xvfb_pid" >/dev/null

# Each program's home: KCalc shows its number bases (its numeral-system mode);
# xcalc gets a key for its "base" button (Alt+H), which it offers only to the
# mouse: its keyboard translations with that one line added, read from
# XAPPLRESDIR.
mkdir -p "$work/home/.config" "$work/run" "$work/xcalc"
chmod 700 "$work/run"
printf '[General]\nCalculatorMode=numeral\n' >"$work/home/.config/kcalcrc"
if [[ -f /etc/X11/app-defaults/XCalc ]]; then
  awk '/^XCalc\*ti\.bevel\.screen\.LCD\.translations:/ { on = 1 }
    on { print; if ($0 !~ /\\$/) on = 0 }' /etc/X11/app-defaults/XCalc |
    sed '1a\	Alt<Key>h:base()\\n\\' >"$work/xcalc/XCalc"
fi

# The calculator and the floor act on a key's release (Alt+H on its press);
# the peers on the press. Each program is typed the same values in its own
# keys: a digit ("5", cleared after), "1 + 2 =" timed at "=" (Enter), and
# a switch from decimal to hexadecimal with "12" shown.
# program|LABEL|QUIET_MS|DISPLAY X,Y,W,H|COMMAND
source bench/calculator_keys.sh
calculator_keys() {
  calculator_program "$1" "$2"
  for kind in digit equals type; do calculator_key "$1" $kind; done
}
on_release="calculator floor"
for extra in "$@"; do on_release+=" ${extra%%=*}"; done
{
  calculator_keys calculator "$PWD/$build/ui/ostracalc"
  calculator_keys floor "$PWD/$build/bench/key_floor"
  for extra in "$@"; do calculator_keys "${extra%%=*}" "$(realpath "${extra#*=}")"; done
  if command -v kcalc >/dev/null; then
    # KCalc draws the button of a key as pressed at once, and clicks it 100 ms
    # later: it needs that long to settle between keys.
    cat <<EOF
program|kcalc|150|10,33,478,45|exec kcalc
key|kcalc|digit|press||5|Escape
key|kcalc|equals|press|1 KP_Add 2|Return|Escape
key|kcalc|type|press|Escape 1 2|Alt+x|Alt+d
EOF
  fi
  if command -v xcalc >/dev/null && [[ -s $work/xcalc/XCalc ]]; then
    # Its base key steps from DEC to HEX to OCT: two more steps back to DEC.
    cat <<EOF
program|xcalc||8,6,212,44|exec env XAPPLRESDIR=$work/xcalc/ xcalc
key|xcalc|digit|press||5|Delete
key|xcalc|equals|press|1 KP_Add 2|Return|Delete
key|xcalc|type|press|Delete 1 2|Alt+h|Alt+h Alt+h
EOF
  fi
  if command -v speedcrunch >/dev/null; then
    # F8 shows results in hexadecimal, F5 in scientific notation.
    cat <<EOF
program|speedcrunch||0,20,640,460|exec speedcrunch
key|speedcrunch|digit|press||5|Escape
key|speedcrunch|equals|press|1 KP_Add 2|Return|Escape
key|speedcrunch|type|press|1 2 Return|F8|F5 Escape
EOF
  fi
  if command -v galculator >/dev/null; then
    # Number bases are in its scientific mode (View, Scientific).
    cat <<EOF
program|galculator||8,30,318,60|exec galculator
init|galculator|Alt+v s
key|galculator|digit|press||5|Escape
key|galculator|equals|press|1 KP_Add 2|Return|Escape
key|galculator|type|press|Escape 1 2|Ctrl+h|Ctrl+d
EOF
  fi
} >"$work/config"

run_env=(env -i "PATH=$PATH" "HOME=$work/home" "XDG_RUNTIME_DIR=$work/run" "LANG=C.UTF-8"
  "DISPLAY=$xvfb_display")
if command -v dbus-daemon >/dev/null; then
  { read -r bus_address && read -r bus_pid; } < <("${run_env[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
  session_pids+=("$bus_pid")
  run_env+=("DBUS_SESSION_BUS_ADDRESS=$bus_address")
fi

load() { cut -d' ' -f1 /proc/loadavg; }
declare -A load_before load_after
for condition in $conditions; do
  hogs=()
  if [[ $condition == busy ]]; then
    # One busy loop per core, at the programs' priority.
    for ((i = 0; i < $(nproc); i++)); do
      "${prio[@]}" sh -c 'while :; do :; done' &
      hogs+=($!)
      session_pids+=($!)
    done
    sleep 1
  fi
  load_before[$condition]=$(load)
  echo "Condition $condition: load average $(load) before" >&2
  shots_dir=
  if [[ -n $shots ]]; then
    shots_dir=$shots/$condition
    mkdir -p "$shots_dir"
  fi
  "${prio[@]}" "${run_env[@]}" "$watch" -r "$rounds" -b "$block" -w "$warmup" ${shots_dir:+-s "$shots_dir"} "$work/config" \
    >"$work/results.$condition" 2>>"$work/watch.log" || { cat "$work/watch.log" >&2; exit 1; }
  load_after[$condition]=$(load)
  [[ -z $keep ]] || cp "$work/results.$condition" "$keep/$condition.txt"
  for pid in "${hogs[@]}"; do kill "$pid"; done
done

order=$(awk -F'|' '$1 == "program" { print $2 }' "$work/config")
echo "Keys on $(date -u +%Y-%m-%d), nproc $(nproc), $rounds rounds of $block keys of each kind in each program;"
echo "ms from the key's event to the first drawing into the window (first), into its display (display), and to its last drawing before it went quiet (settled)."
for condition in $conditions; do
  echo
  echo "### ${condition}: 1-minute load average ${load_before[$condition]} before, ${load_after[$condition]} after" \
    "$([[ $condition == busy ]] && echo "(with $(nproc) busy loops of the benchmark's own)")"
  echo
  awk -v order="$order" '
    function sorted(list, a,   n, i, j, t) {  # splits list into a[1..n], sorted
      n = split(list, a, " ")
      for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
      return n
    }
    function median(list,   a, n) { n = sorted(list, a); return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    function p90(list,   a, n, k) { n = sorted(list, a); k = int(0.9 * n + 0.999999); return a[k < 1 ? 1 : k] }
    function cell(list, fails) { return list == "" ? "fail" : sprintf("%.2f (%.2f)%s", median(list), p90(list), fails ? sprintf(", %d failed", fails) : "") }
    function ratio(a, b) { return (a == "" || b == "") ? "" : sprintf("%.2f", median(a) / median(b)) }
    {
      key = $1 SUBSEP $2
      kinds[$2] = 1
      n[key]++
      if ($3 == "fail") failed[key]++; else first[key] = first[key] " " $3
      if ($4 == "fail") dfailed[key]++; else if ($4 != "-") display[key] = display[key] " " $4
      if ($3 != "fail") settled[key] = settled[key] " " $5
    }
    END {
      split(order, names, "\n")
      acts["digit"] = "release"; acts["equals"] = "release"; acts["type"] = "press"
      print "| program | key | acts on | keys | first ms median (p90) | / floor | / kcalc | display ms median (p90) | / floor | / kcalc | settled ms median (p90) | / floor |"
      print "|---|---|---|---|---|---|---|---|---|---|---|---|"
      split("digit equals type", kindOrder, " ")
      for (i = 1; i in names; i++) {
        p = names[i]
        for (k = 1; k <= 3; k++) {
          kind = kindOrder[k]; key = p SUBSEP kind
          if (!n[key]) continue
          act = (kind != "type" && index(" " onRelease " ", " " p " ")) ? "release" : "press"
          fl = "floor" SUBSEP kind; kc = "kcalc" SUBSEP kind
          printf "| %s | %s | %s | %d | %s | %s | %s | %s | %s | %s | %s | %s |\n", p, kind, act, n[key], cell(first[key], failed[key]),
            ratio(first[key], first[fl]), ratio(first[key], first[kc]), cell(display[key], dfailed[key]),
            ratio(display[key], display[fl]), ratio(display[key], display[kc]), cell(settled[key], 0), ratio(settled[key], settled[fl])
        }
      }
      for (k = 1; k <= 3; k++) {
        kind = kindOrder[k]; c = "calculator" SUBSEP kind; fl = "floor" SUBSEP kind; kc = "kcalc" SUBSEP kind
        if (first[c] == "" || first[fl] == "") continue
        printf "%scalculator %s: median %.2f ms = %.2f x floor (target <= 1.10)", (k == 1 ? "\n" : ""), kind, median(first[c]), median(first[c]) / median(first[fl])
        if (first[kc] != "") printf ", %.2f x KCalc first drawing (target <= 1.00), %.3f x KCalc display", median(first[c]) / median(first[kc]), median(display[c]) / median(display[kc])
        printf "; p90 %.2f ms\n", p90(first[c])
      }
    }' onRelease="$on_release" "$work/results.$condition"
done
