#!/usr/bin/env bash
# Error-box memory: the real ostracalc on a private Xvfb (with fluxbox, which
# gives the window its keyboard back when the box closes), a division by zero
# typed with real key events (xdotool, XTest) and its box closed with Enter,
# over and over; the program's resident memory every EVERY boxes. Once without
# and once with a screen reader's connection (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1:
# Qt's AT-SPI bridge registers with the accessibility bus as it does when a
# screen reader runs), each in a session bus of its own (dbus-run-session).
#
#   bench/error_box_memory.sh [-n BOXES] [-e EVERY] [-w WARMUP] [-b BUILD_DIR | -p PROGRAM] [-c]
#
# BOXES (default 1000) boxes per run, after WARMUP (default 20) boxes not
# counted; -c adds, for each connection, a run of rounds that open no box
# ("8", "+", "1", Enter, Escape), the same number of key events less one.
# A round with a box: "8", keypad "/", "0", Enter (the box opens), Enter (it
# closes; the key comes up once the box has gone), Escape (Clear). Each step
# waits until the keyboard focus has moved to the box, or back to the window,
# so no key is typed into the wrong window.
# Installs what it needs with apt (set OSTRACALC_BENCH_NO_INSTALL=1 to skip)
# and builds ostracalc in BUILD_DIR (default build), or runs PROGRAM, another
# build of it (or a script that execs one, keeping its process id).
set -euo pipefail
cd "$(dirname "$0")/.."

# One run, inside its own session bus: ostracalc, the rounds, the figures.
if [[ ${1:-} == --run ]]; then
  program=$2 rounds=$3 boxes=$4 every=$5 warmup=$6 figures=$7
  # Qt does not start the accessibility bus: it waits for one to appear on
  # the session bus, as a desktop starts it (at-spi-bus-launcher, through
  # D-Bus activation). Started here before the program, as on a desktop.
  if [[ -n ${QT_LINUX_ACCESSIBILITY_ALWAYS_ON:-} ]]; then
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  fi
  "$program" >>"$OSTRACALC_BENCH_LOG" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true' EXIT
  main=$(xdotool search --sync --onlyvisible --pid "$pid" --name '^Ostra Calculator' | head -n 1)
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool windowfocus --sync "$main"
  focus_is() { # wanted ("main" or "other") -> waits up to 10 s
    local f
    for _ in $(seq 1000); do
      f=$(xdotool getwindowfocus 2>/dev/null || true)
      if [[ $1 == main && $f == "$main" ]] || [[ $1 == other && -n $f && $f != "$main" ]]; then return 0; fi
      sleep 0.01
    done
    echo "the keyboard focus did not go to the $1 window" >&2
    return 1
  }
  # Keycodes of Xvfb's US keyboard: 17 "8", 106 keypad "/", 19 "0",
  # 36 Enter, 86 keypad "+", 10 "1".
  round() {
    if [[ $rounds == box ]]; then
      xdotool key --delay 5 17 106 19 36
      focus_is other
      # Released only when the box has gone, as a typist's key comes up a
      # moment after its press has closed the box.
      xdotool keydown 36
      focus_is main
      xdotool keyup 36
    else
      xdotool key --delay 5 17 86 10 36
    fi
    xdotool key Escape
  }
  rss() { awk '/^VmRSS/ { r = $2 } /^RssAnon/ { a = $2 } END { print r, a }' "/proc/$pid/status"; }
  for _ in $(seq "$warmup"); do round; done
  sleep 0.5
  read -r rss0 anon0 < <(rss)
  echo "0 $rss0 $anon0" >"$figures"
  for ((i = 1; i <= boxes; i++)); do
    round
    if ((i % every == 0)); then
      sleep 0.5 # the program has handled the last keys
      echo "$i $(rss)" >>"$figures"
    fi
  done
  exit 0
fi

boxes=1000
every=100
warmup=20
build=build
program=
control=0
while getopts n:e:w:b:p:c opt; do
  case $opt in
  n) boxes=$OPTARG ;;
  e) every=$OPTARG ;;
  w) warmup=$OPTARG ;;
  b) build=$OPTARG ;;
  p) program=$(realpath "$OPTARG") ;;
  c) control=1 ;;
  *) exit 2 ;;
  esac
done

# at-spi2-core: the accessibility bus a screen reader's connection goes through.
packages=(xvfb xdotool fluxbox dbus at-spi2-core)
if [[ ${OSTRACALC_BENCH_NO_INSTALL:-} != 1 ]]; then
  tools/install-packages.sh "${packages[@]}"
fi

if [[ -z $program ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)" --target ostracalc >/dev/null
  program=$PWD/$build/ui/ostracalc
fi

source tests/support/on_xvfb.sh
start_session -screen 0 1280x1024x24

# The same clean environment for every run: a fresh home, none of the
# caller's toolkit variables.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
run_env=(env -i "PATH=$PATH" "HOME=$work/home" "XDG_RUNTIME_DIR=$work/run" "LANG=C.UTF-8"
  "DISPLAY=$xvfb_display" "OSTRACALC_BENCH_LOG=$work/programs.log")
# Fluxbox's default style sets a wallpaper with a helper that, failing here,
# opens a message window: none.
mkdir -p "$work/home/.fluxbox"
echo 'background: none' >"$work/home/.fluxbox/overlay"
"${run_env[@]}" fluxbox >"$work/fluxbox.log" 2>&1 &
session_pids+=($!)
sleep 1

runs=()
((control)) && runs+=("nobox plain" "nobox reader")
runs+=("box plain" "box reader")
for run in "${runs[@]}"; do
  read -r rounds connection <<<"$run"
  extra=()
  [[ $connection == reader ]] && extra=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
  echo "Run: rounds with $rounds, $connection..." >&2
  # The buses' and the program's messages go to a log, shown if the run fails.
  if ! "${run_env[@]}" "${extra[@]}" dbus-run-session -- "$PWD/bench/error_box_memory.sh" --run "$program" \
    "$rounds" "$boxes" "$every" "$warmup" "$work/$rounds-$connection" >>"$work/runs.log" 2>&1; then
    tail -n 20 "$work/runs.log" >&2
    exit 1
  fi
done

label() { case $1 in nobox-plain) echo "no box, no screen reader" ;; nobox-reader) echo "no box, screen reader" ;;
  box-plain) echo "box, no screen reader" ;; box-reader) echo "box, screen reader" ;; esac; }
echo "Error-box memory on $(date -u +%Y-%m-%d), nproc $(nproc), $boxes rounds per run after $warmup" \
  "unmeasured; VmRSS (and RssAnon) in KiB after each $every rounds."
echo
header="| rounds |" rule="|---|"
for run in "${runs[@]}"; do
  read -r rounds connection <<<"$run"
  header+=" $(label "$rounds-$connection") |"
  rule+="---|"
done
echo "$header"
echo "$rule"
for ((i = 0; i <= boxes; i += every)); do
  line="| $i |"
  for run in "${runs[@]}"; do
    read -r rounds connection <<<"$run"
    line+=" $(awk -v i="$i" '$1 == i { printf "%d (%d)", $2, $3 }' "$work/$rounds-$connection") |"
  done
  echo "$line"
done
echo
for run in "${runs[@]}"; do
  read -r rounds connection <<<"$run"
  awk -v name="$(label "$rounds-$connection")" -v every="$every" '
    NR == 1 { r0 = $2; a0 = $3 } $1 == every { r1 = $2; a1 = $3 } { n = $1; r = $2; a = $3 }
    END {
      printf "%s: VmRSS %+d KiB over %d rounds (%.2f KiB a round), %+d KiB from round %d on (%.2f KiB a round);",
        name, r - r0, n, (r - r0) / n, r - r1, every, (r - r1) / (n - every)
      printf " RssAnon %+d KiB (%.2f KiB a round)\n", a - a0, (a - a0) / n
    }' "$work/$rounds-$connection"
done
