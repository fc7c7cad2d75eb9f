# Sourced by the scripts that look for windows on an X server (the Windows
# end-to-end tests under Wine, the portable zip's and the Debian package's
# checks).
#
# xdotool search lists the windows, then asks the server about each one
# (attributes, name). A window destroyed in between makes that question fail
# with BadWindow, and Xlib's default handler ends xdotool there, with status 1
# and nothing found: a window that came and went during the search costs the
# whole search, --sync's waiting included. Programs make such windows as they
# start (Wine its short-lived ones); so a search is only ever a try, made
# again until it finds something or the time is up.

# find_windows SECONDS SEARCH_ARGUMENTS...: the ids (one a line) of the windows
# `xdotool search SEARCH_ARGUMENTS...` finds, as soon as it finds any within
# SECONDS; status 1 and nothing when none was found by then.
find_windows() {
  local seconds=$1 found deadline
  shift
  deadline=$((SECONDS + seconds))
  while :; do
    if found=$(xdotool search "$@" 2>/dev/null) && [[ -n $found ]]; then
      echo "$found"
      return 0
    fi
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# find_window SECONDS SEARCH_ARGUMENTS...: the first of them.
find_window() {
  local found
  found=$(find_windows "$@") || return 1
  head -n 1 <<<"$found"
}

# window_width WINDOW: its width, or nothing when it is gone.
window_width() { xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ {print $2}'; }
