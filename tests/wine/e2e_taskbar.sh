#!/usr/bin/env bash
# What the taskbar of Windows would show for ostracalc.exe under Wine (rig.sh),
# asked with Win32 calls from another process (taskbar_check.exe): one visible
# unowned window, the application's, with the application title, owning the
# window; the icons of both, read inside the program (Wine draws no other
# process's icon); Minimise and Restore, from the window and from the taskbar
# button, with the focus kept; Close from the taskbar button's menu.
#   e2e_taskbar.sh PORTABLE_FOLDER PLUGIN_DIR OUT_DIR TASKBAR_CHECK_EXE WINDOW_ICON_XPM
set -euo pipefail
source "$(dirname "$0")/rig.sh" "$1" "$2" "$3" "$4"
window_xpm=$5
# The plugin compares the window's icon with the drawing it was made from.
start_program OSTRACALC_READBACK_WINDOW_ICON="Z:$window_xpm" || finish

# The window's icon as Qt set it (WM_SETICON), which Wine gives to X: its
# 32 x 32 image is the window icon's drawing, pixel for pixel.
for ((i = 0; i < 50 && $(count '^windowicon ') == 0; i++)); do sleep 0.1; done
if grep -q '^windowicon 0$' "$log"; then pass "window icon: the 32x32 drawing of window.xpm"; else
  no "window icon: $(grep '^windowicon ' "$log" || echo "windowicon not read") pixels of 1024 differ from window.xpm (none: no icon)"
fi

# The application's window has the button and owns the main window.
taskbar windows
# Their icons, read inside the program: the application's window shows
# MAINICON (on the taskbar button and in Alt+Tab), the main window another.
if grep -q '^icons mainicon other$' "$log"; then pass "icons: MAINICON on the application's window, another on the window"; else
  no "icons (application's window, window): $(grep '^icons ' "$log" || echo none read)"
fi
# Minimised and restored from the taskbar button: the focus where it was.
focus_before=$(grep '^focus ' "$log" | tail -n 1)
taskbar minimize
taskbar restore
sleep 0.5
focus_after=$(grep '^focus ' "$log" | tail -n 1)
if [[ -n $focus_before && $focus_after == "$focus_before" ]]; then pass "restored with the ${focus_after}"; else
  no "focus before minimising \"$focus_before\", after restoring \"$focus_after\""
fi
type_keys "restored, the window takes keys" "7" alt+d esc 7

# Minimised and restored with the taskbar button (the system commands sent to
# the application's window): the same, the focus where it was.
focus_before=$(grep '^focus ' "$log" | tail -n 1)
taskbar minimize-application
taskbar restore
sleep 0.5
focus_after=$(grep '^focus ' "$log" | tail -n 1)
if [[ -n $focus_before && $focus_after == "$focus_before" ]]; then pass "restored from the button with the ${focus_after}"; else
  no "focus before minimising from the button \"$focus_before\", after restoring \"$focus_after\""
fi
type_keys "restored from the button, the window takes keys" "8" esc 8
# The main window's own Minimise minimises the application, as one: the main
# window is hidden, never minimised itself (that would be a second animation).
[[ $(count '^formiconic$') == 0 ]] && pass "the main window was never minimised itself" ||
  no "the main window was minimised itself $(count '^formiconic$') times"

# Closed from the taskbar button's menu, the program ends as when its window closes.
taskbar close
status=0
timeout 30 tail --pid="$program" -f /dev/null || no "ostracalc.exe did not end after the taskbar button's Close"
wait "$program" || status=$?
[[ $status == 0 ]] && pass "closed from the taskbar button with exit code 0" || no "taskbar Close: exit code $status"
finish
