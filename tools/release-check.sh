#!/usr/bin/env bash
# Runs one of the README's commands on a fresh, minimal root of a Debian
# release, as a new machine would: nothing installed but debootstrap's minbase
# variant and git, the apt package lists still empty.
#
#   tools/release-check.sh RELEASE test|run     (as root)
#   tools/release-check.sh RELEASE windows-build|windows-test
#
# RELEASE is a Debian suite name: bookworm (12), trixie (13), sid (unstable).
# The windows-* modes run `tools/windows.sh build|test` instead; the Qt for
# MinGW-w64 it builds is kept between runs in $OSTRACALC_RELEASE_CACHE/
# windows-qt-RELEASE (mounted as the root's /var/cache/ostracalc).
# The pristine root is made once with debootstrap and kept in
# $OSTRACALC_RELEASE_CACHE (default /var/cache/ostracalc/roots/RELEASE); each
# run copies it to $OSTRACALC_RELEASE_WORK (default /var/tmp/ostracalc-release),
# copies this checkout in (the files git tracks or would track, and .git) and
# runs `tools/dev.sh MODE` there. For `run` the program starts on a private
# Xvfb of this machine, and the check passes once its window maps. The work
# copy stays until the next run of the same release, to look into.
#
# Prints the time of each step; exits non-zero if a step fails.
set -euo pipefail

usage() {
  echo "usage: $0 RELEASE test|run|windows-build|windows-test" >&2
  exit 2
}
(($# == 2)) || usage
release=$1 mode=$2
[[ $release =~ ^[a-z]+$ ]] || usage
case $mode in
test | run) command=(tools/dev.sh "$mode") ;;
windows-build | windows-test) command=(tools/windows.sh "${mode#windows-}") ;;
*) usage ;;
esac
if ((EUID != 0)); then
  echo "$0: debootstrap, mounts and chroot need root" >&2
  exit 1
fi

src=$(cd "$(dirname "$0")/.." && pwd)
cache=${OSTRACALC_RELEASE_CACHE:-/var/cache/ostracalc/roots}
work=${OSTRACALC_RELEASE_WORK:-/var/tmp/ostracalc-release}
base=$cache/$release
root=$work/$release

step_start=
step() {
  step_start=$(date +%s)
  echo "== $release: $*"
}
step_done() {
  echo "== $release: done in $(($(date +%s) - step_start)) s"
}

# The Debian mirror this machine's apt uses, so the root gets its packages
# from the same place (OSTRACALC_MIRROR overrides).
mirror() {
  if [[ -n ${OSTRACALC_MIRROR:-} ]]; then
    echo "$OSTRACALC_MIRROR"
    return
  fi
  local m
  m=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" { for (i = 2; i <= NF; ++i) if ($i ~ /^https?:.*\/debian\/?$/) { print $i; exit } }')
  [[ -n $m ]] || m=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk '$1 == "URIs:" && $2 ~ /\/debian\/?$/ { print $2; exit }')
  echo "${m:-http://deb.debian.org/debian}"
}

# What the host needs for the check itself.
host_packages=(debootstrap)
[[ $mode != run ]] || host_packages+=(xvfb x11-utils)
"$src/tools/install-packages.sh" "${host_packages[@]}"

if [[ ! -d $base ]]; then
  step "making the minimal root with debootstrap ($(mirror))"
  mkdir -p "$cache"
  rm -rf "$base.new"
  debootstrap --variant=minbase --include=git "$release" "$base.new" "$(mirror)"
  mv "$base.new" "$base"
  step_done
fi

step "copying the root and the checkout to $root"
mkdir -p "$work"
rm -rf "$root"
cp -a "$base" "$root"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# A mirror that is a snapshot of an earlier day (as some build machines use)
# serves Release files whose Valid-Until has passed; apt refuses those. Only
# then, and saying so, the root's apt accepts them: a machine on a live
# mirror gets a current Release file and this changes nothing.
valid_until=$(sed -n 's/^Valid-Until: //p' "$root"/var/lib/apt/lists/*_Release 2>/dev/null | head -n 1)
if [[ -n $valid_until ]] && (($(date -d "$valid_until" +%s) < $(date +%s))); then
  echo "== $release: the mirror's Release file expired on $valid_until (a snapshot mirror): apt told to accept it"
  echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99snapshot-mirror"
fi
# A new machine has no package lists (debootstrap may leave the ones it used).
find "$root/var/lib/apt/lists" -type f ! -name lock -delete
mkdir -p "$root/root/ostracalc"
# Files git lists that the work tree lacks (deleted, not committed yet) make
# tar complain; what matters is that the tree is there.
(cd "$src" && { git ls-files -z --cached --others --exclude-standard && printf '.git\0'; } |
  tar --null -T - -cf - 2>/dev/null || true) |
  tar -C "$root/root/ostracalc" -xf -
[[ -x $root/root/ostracalc/tools/dev.sh ]] || {
  echo "$0: the checkout did not copy" >&2
  exit 1
}
step_done

xvfb_pid=
xwork=
runner=
cleanup() {
  [[ -z $runner ]] || kill -TERM -- "-$runner" 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  [[ -z $xwork ]] || rm -rf "$xwork"
}
trap cleanup EXIT

display_env=()
if [[ $mode == run ]]; then
  # shellcheck source=../tests/support/on_xvfb.sh
  source "$src/tests/support/on_xvfb.sh"
  xwork=$(mktemp -d)
  start_xvfb "$xwork" -screen 0 1024x768x24
  display_env=(DISPLAY="$xvfb_display")
fi

# Inside a private mount namespace: the mounts a machine has, the X socket
# for `run`, then the README's command in a clean environment.
inside() {
  set -euo pipefail
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  if [[ $mode == run ]]; then
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  fi
  if [[ -n $qt_cache ]]; then
    mkdir -p "$root/var/cache/ostracalc"
    mount --bind "$qt_cache" "$root/var/cache/ostracalc"
  fi
  exec chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "${display_env[@]}" \
    bash -c 'cd /root/ostracalc && exec "$@"' command "${command[@]}"
}
# The Windows Qt takes the better part of an hour to build: it outlives the root.
qt_cache=
if [[ $mode == windows-* ]]; then
  qt_cache=$cache/windows-qt-$release
  mkdir -p "$qt_cache"
fi
export -f inside
export root mode qt_cache
export display_env_str="${display_env[*]}" command_str="${command[*]}"

run_inside() {
  unshare --mount --propagation private \
    bash -c 'display_env=($display_env_str) command=($command_str); inside' </dev/null
}

if [[ $mode != run ]]; then
  step "${command[*]}"
  status=0
  run_inside || status=$?
  step_done
  ((status == 0)) || echo "== $release: ${command[*]} failed (exit status $status)" >&2
  exit "$status"
fi

step "tools/dev.sh run, until the window maps on $xvfb_display"
log=$root/run.log
# A session of its own, so that the program and all it was started by end
# together afterwards.
setsid unshare --mount --propagation private \
  bash -c 'display_env=($display_env_str) command=($command_str); inside' </dev/null >"$log" 2>&1 &
runner=$!
mapped=
while kill -0 "$runner" 2>/dev/null; do
  win=$(DISPLAY=$xvfb_display xwininfo -root -tree 2>/dev/null |
    awk '/"Ostra Calculator/ { print $1; exit }')
  if [[ -n $win ]] && DISPLAY=$xvfb_display xwininfo -id "$win" 2>/dev/null |
    grep -q 'Map State: IsViewable'; then
    mapped=yes
    break
  fi
  sleep 1
done
tail -n 5 "$log"
if [[ -z $mapped ]]; then
  echo "== $release: the program ended before its window mapped (log: $log)" >&2
  exit 1
fi
DISPLAY=$xvfb_display xwininfo -id "$win" | grep -E 'Width|Height|Map State'
step_done
