#!/usr/bin/env bash
# Event-path benchmark: a digit key release and a "=" through the application,
# against a bare QLineEdit::setText, in one run.
#
#   bench/event_path.sh [BUILD_DIR]
#
# Builds bench_event_path in BUILD_DIR (default build) and runs it on a private
# Xvfb (so the key hook takes its X11 keyboard-map path): first with wall-clock
# timing (QBENCHMARK figures, then the ratios() table with heap allocations),
# then under callgrind (Qt Test's -callgrind back end: instruction counts,
# the same on every run).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_event_path >/dev/null
bench=$PWD/$build/bench/bench_event_path
run=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb)

echo "== Wall-clock (date $(date -u +%Y-%m-%d), nproc $(nproc))"
"${run[@]}" "$bench"
if command -v valgrind >/dev/null; then
  echo "== Instruction counts (callgrind)"
  # Qt Test leaves its callgrind output files in the working directory.
  scratch=$(mktemp -d)
  (cd "$scratch" && "${run[@]}" "$bench" -callgrind digitThenBackspace bareSetTextPair operatorThenEquals 2>&1) |
    grep -E 'RESULT|instruction reads'
  rm -rf "$scratch"
else
  echo "valgrind is not installed: no instruction counts"
fi
