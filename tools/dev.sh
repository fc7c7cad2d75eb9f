#!/usr/bin/env bash
# Sets up a Debian machine (12, 13 or unstable) for OstraCalc, builds it, then runs it or its tests.
#   tools/dev.sh run    install what is missing, build, start the calculator
#   tools/dev.sh test   install what is missing, build, run the whole test suite
set -euo pipefail

cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in
run | test) ;;
*)
  echo "usage: $0 run|test" >&2
  exit 2
  ;;
esac

# Everything the build, the program and the tests need, by Debian package name.
packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-private-dev libgl-dev
  xvfb xauth xdotool x11-utils x11-xkb-utils fluxbox iproute2 valgrind
  libxkbcommon-x11-dev libxcb-xkb-dev libwayland-dev
  qt6-wayland sway wtype
  clang libclang-rt-dev clang-format
  desktop-file-utils appstream binutils-mingw-w64-x86-64
  dpkg-dev file lintian
  dbus-daemon at-spi2-core python3-pyatspi orca
)
tools/install-packages.sh "${packages[@]}"
# libFuzzer comes only in packages named for a clang version: take the one of
# the clang that is installed now, whichever the release made the default.
clang_major=$(clang -dumpversion)
tools/install-packages.sh "libfuzzer-${clang_major%%.*}-dev"

build=${OSTRACALC_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

if [[ $mode == test ]]; then
  exec ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
fi

program=$build/ui/ostracalc
if [[ ! -x $program ]]; then
  echo "$0: the build made no $program (is OSTRACALC_GUI off in $build?)" >&2
  exit 1
fi
exec "$program"
