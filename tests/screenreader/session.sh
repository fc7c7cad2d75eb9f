#!/usr/bin/env bash
# Runs a command in a desktop session of its own, as a screen reader's user
# has one, touching nothing of the caller's: a private Xvfb with a window
# manager (fluxbox, which gives the new window the focus as a desktop does),
# a private D-Bus session bus (dbus-run-session; the accessibility bus is
# started on it by D-Bus activation, at-spi2-core's bus launcher), and home,
# settings, data, cache and runtime folders of its own, with settings kept in
# memory (GSETTINGS_BACKEND), so that no Orca, speech-dispatcher or dconf
# setting of the caller's is read or written.
#
# For Orca, the session has speech-dispatcher set up to speak through a module
# that makes no sound (there may be no audio device; speech-dispatcher blocks
# on a missing one), and SESSION_BIN, to put first on Orca's PATH: Orca
# refuses to start while any Orca of the same user runs, and there it finds
# only Orcas on this session's display.
#
#   session.sh COMMAND ARGS...
# The command's exit status is the script's; 77 (skipped) where a tool the
# session needs is missing. SESSION_WORK names a scratch folder the command
# may use; it goes with the session.
set -u
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb fluxbox dbus-run-session xdotool xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "${0##*/}: $tool is missing (tools/dev.sh installs it)" >&2
    exit 77
  fi
done

source "$here/../support/on_xvfb.sh"
start_session -screen 0 1024x768x24 || exit 1
export DISPLAY=$xvfb_display SESSION_WORK=$work/scratch
mkdir -p "$SESSION_WORK" "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime" "$work/bin"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY SPEECHD_ADDRESS
export QT_QPA_PLATFORM=xcb

# speech-dispatcher, started by Orca's client when it first speaks, reads the
# user's configuration: a generic module whose command does nothing, through
# ALSA's null device.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/silent.conf" <<'EOF'
GenericExecuteSynth "true"
AddVoice "en" "MALE1" "en"
EOF

# Orca's check for another Orca: pgrep, limited to this display's processes.
export SESSION_BIN=$work/bin
cat >"$SESSION_BIN/pgrep" <<'EOF'
#!/usr/bin/env bash
for pid in $(/usr/bin/pgrep "$@"); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY"; then echo "$pid"; fi
done
exit 0
EOF
chmod +x "$SESSION_BIN/pgrep"

# No wallpaper: fluxbox's default style has one, and with no program to set
# it, a message window pops up and takes the focus.
mkdir -p "$HOME/.fluxbox"
echo 'background: none' >"$HOME/.fluxbox/overlay"
fluxbox >"$work/fluxbox.log" 2>&1 &
session_pids+=($!)
for ((i = 0; i < 300; ++i)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

dbus-run-session -- "$@"
status=$?

# speech-dispatcher outlives its last client for a while: it is ended here.
pidfile=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
[[ -f $pidfile ]] && kill "$(<"$pidfile")" 2>/dev/null
exit "$status"
