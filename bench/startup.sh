#!/usr/bin/env bash
# Start-up and memory benchmark: the calculator, the bare Qt reference window
# and every peer calculator installed, started in rounds (each program once
# per round, in a shuffled order) on a private Xvfb, each timed by
# bench/startwatch.
#
#   bench/startup.sh [-n RUNS] [-b BUILD_DIR] [-s SETTLE_MS] [-i] [LABEL=COMMAND ...]
#
# RUNS (default 11, at least 7) measured runs of each program, after one
# unmeasured warm-up run each. With -i, each program is also started once
# under callgrind, for the instructions it runs up to its first frame: the
# same on every run, whatever else the machine is doing. LABEL=COMMAND adds a program to the set, e.g.
#   bench/startup.sh 'bare-nogl=env QT_XCB_GL_INTEGRATION=none build/bench/bare_window'
# Installs what it needs with apt (set OSTRACALC_BENCH_NO_INSTALL=1 to skip),
# builds the calculator, the reference window and the watcher in BUILD_DIR
# (default build), and prints a Markdown table: medians, min-max, and each
# median's ratio to the calculator's.
set -euo pipefail

cd "$(dirname "$0")/.."
runs=11
build=build
settle=1000
instructions=0
while getopts n:b:s:i opt; do
  case $opt in
  n) runs=$OPTARG ;;
  b) build=$OPTARG ;;
  s) settle=$OPTARG ;;
  i) instructions=1 ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
((runs >= 7)) || { echo "at least 7 runs" >&2; exit 2; }

# The watcher's headers, the X server, and the peers measured beside the
# calculator (xfonts-base so that xcalc draws its captions).
packages=(libx11-dev libxdamage-dev xvfb galculator speedcrunch x11-apps xfonts-base)
if [[ ${OSTRACALC_BENCH_NO_INSTALL:-} != 1 ]]; then
  tools/install-packages.sh "${packages[@]}"
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target ostracalc bare_window startwatch >/dev/null
watch=$PWD/$build/bench/startwatch

labels=(calculator bare)
commands=("$PWD/$build/ui/ostracalc" "$PWD/$build/bench/bare_window")
for peer in galculator xcalc speedcrunch kcalc gnome-calculator; do
  if command -v "$peer" >/dev/null; then
    labels+=("$peer")
    commands+=("$(command -v "$peer")")
  fi
done
for extra in "$@"; do
  labels+=("${extra%%=*}")
  commands+=("${extra#*=}")
done

# A black root (-br): a window not yet painted then reads as uniform. No
# window manager, so top-level windows are mapped straight onto the root.
# As root, the server and the programs run at a raised priority, so other work
# on the machine disturbs the figures less.
prio=()
((EUID == 0)) && prio=(nice -n -10)
source tests/support/on_xvfb.sh
start_session -screen 0 1280x1024x24 -br
((EUID == 0)) && renice -n -10 -p "$xvfb_pid" >/dev/null

# Every program starts from the same clean environment: a fresh home, none
# of the caller's toolkit variables, and a session bus of its own, as on a
# desktop (without one, Qt's and GTK's accessibility code would try to
# auto-launch a bus at every start).
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
run_env=(env -i "PATH=$PATH" "HOME=$work/home" "XDG_RUNTIME_DIR=$work/run" "LANG=C.UTF-8"
  "DISPLAY=$xvfb_display")
if command -v dbus-daemon >/dev/null; then
  { read -r bus_address && read -r bus_pid; } < <("${run_env[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
  session_pids+=("$bus_pid")
  run_env+=("DBUS_SESSION_BUS_ADDRESS=$bus_address")
fi

measure() { # label command -> appends "label map paint cpu rss hwm" to results
  local line
  if line=$("${prio[@]}" "${run_env[@]}" "$watch" -s "$settle" -- sh -c "exec $2" 2>>"$work/programs.log"); then
    echo "$1 $(sed 's/[a-z_]*=//g' <<<"$line")" >>"$work/results"
  else
    echo "run of $1 failed" >&2
  fi
  # The server and the session's daemons finish with the program that just
  # ended before the next one starts.
  sleep 0.2
}

# Each round runs every program once, in an order shuffled afresh for each
# round (the same orders on every invocation): in a fixed order, the program
# that always followed the heaviest one started 5 to 12 % slower than the same
# binary in other places.
RANDOM=4
shuffled() { # prints the indices of labels in a random order
  local idx=("${!labels[@]}") i j t
  for ((i = ${#idx[@]} - 1; i > 0; i--)); do
    j=$((RANDOM % (i + 1)))
    t=${idx[i]} idx[i]=${idx[j]} idx[j]=$t
  done
  echo "${idx[@]}"
}

echo "Warm-up run of each program..." >&2
for i in "${!labels[@]}"; do
  measure "${labels[i]}" "${commands[i]}"
done
: >"$work/results"
for r in $(seq "$runs"); do
  echo "Round $r of $runs" >&2
  for i in $(shuffled); do
    measure "${labels[i]}" "${commands[i]}"
  done
done

if ((instructions)) && command -v valgrind >/dev/null; then
  echo "Instruction counts under callgrind..." >&2
  for i in "${!labels[@]}"; do
    mkdir -p "$work/cg$i"
    if "${prio[@]}" "${run_env[@]}" "$watch" -s 0 -t 300000 -- sh -c "exec valgrind --tool=callgrind \
        --trace-children=yes --callgrind-out-file=$work/cg$i/out.%p ${commands[i]}" >/dev/null 2>>"$work/programs.log"; then
      total=0
      for f in "$work/cg$i"/out.*; do
        total=$((total + $(sed -n 's/^totals: //p' "$f")))
      done
      echo "${labels[i]} $total" >>"$work/instructions"
    fi
  done
fi

echo "Start-up on $(date -u +%Y-%m-%d), nproc $(nproc), $runs runs each, in shuffled rounds;" \
  "times in ms from exec, memory in MiB ${settle} ms after the first paint."
echo
order=$(printf '%s\n' "${labels[@]}")
awk -v order="$order" '
  function median(a, n,   i, j, t) {  # sorts a[1..n] in place
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { n[$1]++; for (c = 2; c <= 6; c++) v[$1, c, n[$1]] = $c }
  END {
    split(order, names, "\n")
    title[2] = "mapped ms"; title[3] = "painted ms"; title[4] = "CPU ms to paint"; title[5] = "VmRSS MiB"; title[6] = "VmHWM MiB"
    scale[2] = 1; scale[3] = 1; scale[4] = 1; scale[5] = 1024; scale[6] = 1024
    for (k in names) {
      p = names[k]
      for (c = 2; c <= 6; c++) {
        for (i = 1; i <= n[p]; i++) a[i] = v[p, c, i] / scale[c]
        med[p, c] = median(a, n[p]); lo[p, c] = a[1]; hi[p, c] = a[n[p]]
      }
    }
    printf "| program | runs |"
    for (c = 2; c <= 6; c++) printf " %s median (min-max) | ratio |", title[c]
    printf "\n|---|---|"
    for (c = 2; c <= 6; c++) printf "---|---|"
    printf "\n"
    for (k = 1; k in names; k++) {
      p = names[k]
      if (!n[p]) { printf "| %s | 0 | failed |\n", p; continue }
      printf "| %s | %d |", p, n[p]
      for (c = 2; c <= 6; c++)
        printf " %.1f (%.1f-%.1f) | %.2f |", med[p, c], lo[p, c], hi[p, c], med["calculator", c] ? med[p, c] / med["calculator", c] : 0
      printf "\n"
    }
    if (n["calculator"] && n["bare"]) {
      printf "\ncalculator / bare: mapped %.3f, painted %.3f (target <= 1.05), CPU to paint %.3f; VmRSS %+.2f MiB (target <= +1)\n",
        med["calculator", 2] / med["bare", 2], med["calculator", 3] / med["bare", 3], med["calculator", 4] / med["bare", 4],
        med["calculator", 5] - med["bare", 5]
    }
  }' "$work/results"
if [[ -s $work/instructions ]]; then
  echo
  echo "Instructions to the first frame (callgrind, one run each, the program's own processes):"
  echo
  awk '{ n[NR] = $1; v[NR] = $2; if ($1 == "calculator") c = $2; if ($1 == "bare") b = $2 }
    END {
      print "| program | instructions (M) | ratio to calculator | ratio to bare |"; print "|---|---|---|---|"
      for (i = 1; i <= NR; i++) printf "| %s | %.1f | %.2f | %.2f |\n", n[i], v[i] / 1e6, c ? v[i] / c : 0, b ? v[i] / b : 0
    }' "$work/instructions"
fi
