#!/usr/bin/env bash
# Runs a command on a private Xvfb (1024x768, 24 bits, no TCP) and ends the
# server afterwards. The server picks a free display number itself
# (-displayfd), so any number of these can run at once; xvfb-run -a guesses
# one from lock files and two started together can pick the same.
set -u
work=$(mktemp -d) || exit 1
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The number is written once the server takes connections.
for ((i = 0; i < 400; ++i)); do
  [[ $(<"$work/display") == *[0-9]* ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display=$(tr -dc 0-9 <"$work/display")
[[ -n $display ]] || {
  echo "on_xvfb.sh: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
}
DISPLAY=:$display "$@"
