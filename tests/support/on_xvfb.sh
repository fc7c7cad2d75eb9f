#!/usr/bin/env bash
# Runs a command on a private Xvfb (1024x768, 24 bits, no TCP) and ends the
# server afterwards. The server picks a free display number itself
# (-displayfd), so any number of these can run at once; xvfb-run -a guesses
# one from lock files and two started together can pick the same.
#
# Sourced, it only defines start_xvfb and start_session, for scripts that keep
# a server of their own for a while (the benchmarks).

# start_xvfb WORK [XVFB_OPTION...]: starts a private Xvfb, no TCP, with the
# options given, its log in WORK/xvfb.log; returns once it takes connections,
# with xvfb_pid its process and xvfb_display its display (":N"), and
# WAYLAND_DISPLAY unset. The caller ends it.
start_xvfb() {
  local work=$1 i
  shift
  # What runs after this belongs on this server, not on the Wayland session
  # the caller may be in (the program prefers Wayland where it has both).
  unset WAYLAND_DISPLAY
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

# start_session [XVFB_OPTION...]: a scratch folder in $work and a private Xvfb
# (start_xvfb) for the rest of the calling script, which ends them on exit,
# together with every process it added to session_pids meanwhile.
start_session() {
  work=$(mktemp -d) || return 1
  session_pids=()
  xvfb_pid=
  trap end_session EXIT
  start_xvfb "$work" "$@"
}
end_session() {
  local pid
  # Some may have ended already (the key benchmark ends its busy loops itself).
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

[[ ${BASH_SOURCE[0]} == "$0" ]] || return 0

set -u
start_session -screen 0 1024x768x24 || exit 1
DISPLAY=$xvfb_display "$@"
