#!/usr/bin/env bash
# Builds the core's libFuzzer target with clang, replays the regression inputs,
# then fuzzes for SECONDS starting from the committed seed corpus.
#
#   fuzz/run.sh [-b BUILD_DIR] [-c CORPUS_DIR] SECONDS
#
#   -b  where the fuzzer is built (default: build/fuzz-build)
#   -c  folder that keeps the inputs the run finds interesting, so a later run
#       goes on from them (default: a temporary folder, deleted afterwards);
#       the committed seeds in fuzz/corpus/ are only read, never written
#
# OSTRACALC_FUZZ_CXX names the clang++ to build with (default: clang++).
#
# Crashing inputs are written to BUILD_DIR/artifacts/. Exit status: 0 no
# crash, 1 a crash or a build failure, 77 clang or libFuzzer is not installed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build/fuzz-build
corpus=
while getopts b:c: opt; do
  case $opt in
  b) build=$OPTARG ;;
  c) corpus=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if (($# != 1)) || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [-b BUILD_DIR] [-c CORPUS_DIR] SECONDS" >&2
  exit 2
fi
seconds=$1

cxx=${OSTRACALC_FUZZ_CXX:-clang++}
if ! command -v "$cxx" >/dev/null; then
  echo "SKIP: $cxx not found (Debian: clang, libclang-rt-dev and the libfuzzer-N-dev of its version; tools/dev.sh installs them)"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$tmp/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$tmp/probe.cpp" -o "$tmp/probe" 2>"$tmp/log"; then
  cat "$tmp/log"
  echo "SKIP: $cxx cannot link a libFuzzer target (Debian: libclang-rt-dev and the libfuzzer-N-dev of the installed clang)"
  exit 77
fi

mkdir -p "$build"
build=$(cd "$build" && pwd)
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j 2
fuzzer=$build/fuzz_calculator

artifacts=$build/artifacts
mkdir -p "$artifacts"
# libFuzzer's own exit code for a failure is 77, which the test suite reads as
# "skipped": every failure must leave this script as 1.
options=(-artifact_prefix="$artifacts/" -max_len=1024 -timeout=10 -error_exitcode=1 -timeout_exitcode=1
  -print_final_stats=1)
fail() {
  echo "FAILED: $1 (crashing input in $artifacts/, details above)" >&2
  exit 1
}
# Runs the fuzzer without its line for every new or shortened input; progress
# lines, the final statistics and any crash report stay.
fuzz() {
  "$fuzzer" "${options[@]}" "$@" 2>&1 | grep --line-buffered -Ev '^#[0-9]+[[:space:]]+(NEW|REDUCE)[[:space:]]'
  return "${PIPESTATUS[0]}"
}

# libFuzzer runs each file given by name once and stops at the first failure.
shopt -s nullglob
regressions=("$here"/regressions/*)
if ((${#regressions[@]})); then
  echo "== replaying ${#regressions[@]} regression inputs"
  fuzz "${regressions[@]}" || fail "a regression input"
fi

if [[ -z $corpus ]]; then
  corpus=$tmp/corpus
fi
mkdir -p "$corpus"
echo "== fuzzing for $seconds s; new inputs go to $corpus, crashes to $artifacts/"
fuzz -max_total_time="$seconds" "$corpus" "$here/corpus" || fail "fuzzing"
