#!/usr/bin/env bash
# Runs a command on a private Xvfb (1024x768, 24 bits, no TCP) and ends the
# server afterwards. The server picks a free display number itself
# (-displayfd), so any number of these can run at once; xvfb-run -a guesses
# one from lock files and two started together can pick the same.
#
# Sourced, it only defines start_xvfb, for scripts that keep a server of their
# own for a while (the benchmarks).

# start_xvfb WORK [XVFB_OPTION...]: starts a private Xvfb, no TCP, with the
# options given, its log in WORK/xvfb.log; returns once it takes connections,
# with xvfb_pid its process and xvfb_display its display (":N"). The caller
# ends it.
start_xvfb() {
  local work=$1 i
  shift
  : >"$work/display"
  Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  # The number is written once the server takes connections.
  for ((i = 0; i < 400; ++i)); do
    [[ $(<"$work/display") == *[0-9]* ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  xvfb_display=:$(tr -dc 0-9 <"$work/display")
  [[ $xvfb_display != : ]] || {
    echo "${0##*/}: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    return 1
  }
}

[[ ${BASH_SOURCE[0]} == "$0" ]] || return 0

set -u
work=$(mktemp -d) || exit 1
xvfb_pid=
cleanup() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work" -screen 0 1024x768x24 || exit 1
DISPLAY=$xvfb_display "$@"
