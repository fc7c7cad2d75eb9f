#!/usr/bin/env bash
# Where a program's resident memory lies: the calculator and any other builds
# or programs started in turn on a private Xvfb and session bus, in the start-up
# benchmark's clean environment, and their resident pages read from
# /proc/PID/smaps a while after start, summed by what is mapped (each library,
# the program's own file, the heap, anonymous memory).
#
#   bench/resident.sh [-n RUNS] [-b BUILD_DIR] [-w SECONDS] [LABEL=COMMAND ...]
#
# RUNS (default 5) runs of each program, in turn; SECONDS (default 1.5) after
# start the pages are read. Prints the medians in KiB: VmRSS first, then every
# mapping whose median differs between the first program (the calculator) and
# the last by 4 KiB or more, largest difference first. E.g.
#   bench/resident.sh before=OLD/ui/ostracalc
# Builds ostracalc in BUILD_DIR (default build); needs Xvfb and dbus-daemon,
# which tools/dev.sh installs.
set -euo pipefail

cd "$(dirname "$0")/.."
runs=5
build=build
wait_s=1.5
while getopts n:b:w: opt; do
  case $opt in
  n) runs=$OPTARG ;;
  b) build=$OPTARG ;;
  w) wait_s=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target ostracalc >/dev/null
labels=(calculator)
commands=("$PWD/$build/ui/ostracalc")
for extra in "$@"; do
  labels+=("${extra%%=*}")
  commands+=("${extra#*=}")
done

source tests/support/on_xvfb.sh
start_session -screen 0 1280x1024x24 -br
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
run_env=(env -i "PATH=$PATH" "HOME=$work/home" "XDG_RUNTIME_DIR=$work/run" "LANG=C.UTF-8"
  "DISPLAY=$xvfb_display")
{ read -r bus_address && read -r bus_pid; } < <("${run_env[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
session_pids+=("$bus_pid")
run_env+=("DBUS_SESSION_BUS_ADDRESS=$bus_address")

# "label run mapping KiB" lines: each mapping's Rss by the last part of its
# path ("[heap]", "[anon]" for unnamed memory), and VmRSS.
for r in $(seq "$runs"); do
  for i in "${!labels[@]}"; do
    # shellcheck disable=SC2086 # a command may carry its own arguments
    "${run_env[@]}" ${commands[i]} >>"$work/programs.log" 2>&1 &
    pid=$!
    sleep "$wait_s"
    awk -v label="${labels[i]}" -v run="$r" '
      /^[0-9a-f]+-[0-9a-f]+ / { name = $6 == "" ? "[anon]" : $6; sub(/.*\//, "", name); next }
      /^Rss:/ { rss[name] += $2 }
      END { for (name in rss) print label, run, name, rss[name] }' "/proc/$pid/smaps" >>"$work/pages"
    awk -v label="${labels[i]}" -v run="$r" '/^VmRSS:/ { print label, run, "VmRSS", $2 }' \
      "/proc/$pid/status" >>"$work/pages"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    sleep 0.3
  done
done

echo "Resident KiB ${wait_s} s after start, medians of $runs runs, $(date -u +%Y-%m-%d), nproc $(nproc):"
echo
order=$(printf '%s\n' "${labels[@]}")
awk -v order="$order" '
  function median(a, n,   i, j, t) {  # sorts a[1..n] in place
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { v[$1, $3, $2] = $4; mapping[$3] = 1; runs[$2] = 1 }
  END {
    k = split(order, names, "\n")
    for (m in mapping) {
      for (p = 1; p <= k; p++) {
        n = 0
        for (r in runs) a[++n] = (names[p], m, r) in v ? v[names[p], m, r] : 0
        med[m, p] = median(a, n)
      }
      diff[m] = med[m, 1] - med[m, k]
    }
    printf "| mapping |"; for (p = 1; p <= k; p++) printf " %s |", names[p]
    printf " %s - %s |\n|---|", names[1], names[k]; for (p = 0; p <= k; p++) printf "---|"
    printf "\n"
    row("VmRSS")
    while (1) {  # the rest, largest difference first
      best = ""
      for (m in mapping) if (m != "VmRSS" && !(m in done) && (diff[m] >= 4 || diff[m] <= -4) &&
                             (best == "" || (diff[m] < 0 ? -diff[m] : diff[m]) > (diff[best] < 0 ? -diff[best] : diff[best]))) best = m
      if (best == "") break
      done[best] = 1
      row(best)
    }
  }
  function row(m,   p) {
    printf "| %s |", m; for (p = 1; p <= k; p++) printf " %d |", med[m, p]
    printf " %+d |\n", diff[m]
  }' "$work/pages"
