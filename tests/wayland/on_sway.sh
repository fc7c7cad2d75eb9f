#!/usr/bin/env bash
# Runs a program natively on Wayland: in sway, headless (no screen, no input
# devices, software rendering), at an output scale of $OSTRACALC_SWAY_SCALE
# (default 1.5), with a virtual keyboard of its own kept plugged in, as a
# desktop's keyboard is. Ends the compositor afterwards.
#   on_sway.sh PROGRAM [ARGUMENT...]
#
# sway will not run as root. Run by root (as CI runs the tests), everything
# runs as the account `nobody`, which every Debian system has; run by anyone
# else, as that user. Each run has a runtime folder of its own, and the
# program is copied there, since `nobody` may not be able to reach the build
# folder. The program gets WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK, and
# its standard output and exit status are passed on.
#
# The program runs on Qt's Wayland platform, whatever QT_QPA_PLATFORM the
# caller has (the test suite sets offscreen for its other tests). With
# OSTRACALC_SWAY_XWAYLAND=1 the session has XWayland too, and the program
# runs on X11 through it instead (to compare the two).
#
# Exits with 77 (CTest's skip) when sway or wtype (or Xwayland, asked for) is
# not installed.
set -euo pipefail

program=$1
shift
xwayland=${OSTRACALC_SWAY_XWAYLAND:-0}
tools=(sway wtype swaymsg)
[[ $xwayland == 0 ]] || tools+=(Xwayland)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || {
    echo "${0##*/}: $tool is not installed (tools/dev.sh installs it)" >&2
    exit 77
  }
done

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

as_user=()
if ((EUID == 0)); then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown nobody:nogroup "$work"
fi
chmod 700 "$work"
runtime=$work/runtime
"${as_user[@]}" mkdir -m 700 "$runtime"
cp "$program" "$work/program"
chmod 755 "$work/program"
[[ ${#as_user[@]} == 0 ]] || chown nobody:nogroup "$work/program"

cat >"$work/sway.conf" <<CONF
output HEADLESS-1 mode 1280x800 scale ${OSTRACALC_SWAY_SCALE:-1.5}
xwayland $([[ $xwayland == 0 ]] && echo disable || echo enable)
CONF
chmod 644 "$work/sway.conf"

session_env=(env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8)
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  "${as_user[@]}" "${session_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway --config "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 200; ++i)); do
  socket=$(cd "$runtime" 2>/dev/null && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1 || true)
  swaysock=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1 || true)
  [[ -n $socket && -n $swaysock ]] && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.05
done
if [[ -z ${socket:-} || -z ${swaysock:-} ]]; then
  echo "${0##*/}: sway did not start" >&2
  cat "$work/sway.log" >&2
  exit 1
fi
session_env+=(WAYLAND_DISPLAY="$socket" SWAYSOCK="$swaysock")
if [[ $xwayland != 0 ]]; then
  # sway picks the X display and tells only the programs it starts.
  "${as_user[@]}" "${session_env[@]}" swaymsg exec "printenv DISPLAY >$work/display" >/dev/null
  for ((i = 0; i < 100; ++i)); do
    [[ -s $work/display ]] && break
    sleep 0.05
  done
  [[ -s $work/display ]] || {
    echo "${0##*/}: sway started no XWayland" >&2
    exit 1
  }
  session_env+=(DISPLAY="$(<"$work/display")")
fi

# The seat's keyboard, plugged in for the whole run: without one, each wtype
# would plug in a keyboard of its own and unplug it when it ends, and the
# program would see the first key of each already down when its keyboard
# appears.
"${as_user[@]}" "${session_env[@]}" wtype -s 86400000 &
pids+=($!)

status=0
platform=wayland
[[ $xwayland == 0 ]] || platform=xcb
"${as_user[@]}" "${session_env[@]}" QT_QPA_PLATFORM="$platform" \
  "$work/program" "$@" || status=$?
if ((status != 0)); then
  echo "--- sway's log:"
  tail -n 20 "$work/sway.log"
fi
exit "$status"
