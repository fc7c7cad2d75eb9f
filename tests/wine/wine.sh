#!/usr/bin/env bash
# Runs the Windows build's programs under Wine, in the build's own Wine prefix.
#   wine.sh init                 make the prefix if it is missing (run and
#                                script do too)
#   wine.sh run PROGRAM ARGS...  run a Windows program (tests, through CTest's
#                                cross-compiling emulator); Qt and the compiler's
#                                runtime are found through WINEPATH
#   wine.sh qtest PROGRAM ARGS... the same for a Qt Test suite (CMake says which
#                                are): under Wine it writes nothing to a pipe,
#                                so it logs to a file, shown when it ends
#   wine.sh script FILE ARGS...  run a bash script that starts Windows programs
#                                itself, with no WINEPATH: they must find their
#                                DLLs beside them, as on a Windows machine
# WINEPREFIX must be set; OSTRACALC_WINEPATH is the WINEPATH for `run`. Each
# call runs on an Xvfb of its own (never on the user's desktop, whose window
# manager would change what the tests see), and stops the prefix's Wine server
# at the end so that the next call does not meet a server bound to a display
# that is gone.
set -euo pipefail

: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
# No prompt to install Mono or Gecko: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mode=${1:-}
shift || true

# Wine hides QT_* variables from Windows programs and hands them WINEQT_*
# under the QT_* name instead. The suites' settings are passed that way, all
# but the platform: under Wine they run on Qt's windows platform, the one the
# program uses, never on the offscreen one the Linux build tests on.
while IFS='=' read -r name _; do
  [[ $name == QT_* && $name != QT_QPA_PLATFORM ]] && export "WINE$name=${!name}"
done < <(env)

if [[ -z ${OSTRACALC_OWN_XVFB:-} ]]; then
  OSTRACALC_OWN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$mode" "$@"
fi

# A new prefix takes a while and much disk; made once, by whichever call comes first.
ensure_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
      wineboot --init
      wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
}

finish() {
  local status=$?
  wineserver -k 2>/dev/null || true
  exit "$status"
}

case "$mode" in
init)
  ensure_prefix
  ;;
run)
  ensure_prefix
  trap finish EXIT
  program=$1
  shift
  WINEPATH=${OSTRACALC_WINEPATH:-} wine "$program" "$@"
  ;;
qtest)
  ensure_prefix
  trap finish EXIT
  program=$1
  shift
  log=$(mktemp --suffix=.txt)
  status=0
  WINEPATH=${OSTRACALC_WINEPATH:-} wine "$program" "$@" -o "Z:$log,txt" || status=$?
  cat "$log"
  rm -f "$log"
  exit "$status"
  ;;
script)
  ensure_prefix
  trap finish EXIT
  script=$1
  shift
  env -u WINEPATH bash "$script" "$@"
  ;;
*)
  echo "usage: $0 init | run PROGRAM ARGS... | qtest PROGRAM ARGS... | script FILE ARGS..." >&2
  exit 2
  ;;
esac
