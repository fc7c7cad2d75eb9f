#!/usr/bin/env bash
# find_window (x11_windows.sh) while other windows come and go, as they do
# while a program starts: each search must find the one window that stays,
# where xdotool alone ends with BadWindow whenever a window it listed is gone
# before it asks about it. Run on an X server of its own (on_xvfb.sh).
set -euo pipefail
source "$(dirname "$0")/x11_windows.sh"

# Windows that come and go, six at a time: each lives from the moment it is
# mapped until it is killed, a twentieth of a second later, however slowly
# the machine starts it.
churn=()
for ((i = 0; i < 6; i++)); do
  (
    while :; do
      xmessage -name "churn$i" -title "churn$i" churn 2>/dev/null &
      for ((tries = 0; tries < 100; tries++)); do
        xwininfo -name "churn$i" >/dev/null 2>&1 && break
        sleep 0.02
      done
      sleep 0.05
      kill $! 2>/dev/null || true
      wait $! 2>/dev/null || true
    done
  ) &
  churn+=($!)
done
xmessage -name steady -title steady steady 2>/dev/null &
steady=$!
trap 'kill "${churn[@]}" "$steady" 2>/dev/null' EXIT

find_window 10 --onlyvisible --name '^steady$' >/dev/null || {
  echo "FAIL: the window that stays was never found"
  exit 1
}
# Until xdotool alone has given up a few times, so that the case was met.
searches=0 aborted=0 missed=0
while ((aborted < 5 && searches < 1000)); do
  searches=$((searches + 1))
  xdotool search --onlyvisible --name '^steady$' >/dev/null 2>&1 || aborted=$((aborted + 1))
  find_window 10 --onlyvisible --name '^steady$' >/dev/null || missed=$((missed + 1))
done
echo "of $searches searches, xdotool alone gave up $aborted times, find_window found nothing $missed times"
((aborted > 0)) || echo "FAIL: no window vanished under a search: nothing was tested"
((missed == 0 && aborted > 0))
