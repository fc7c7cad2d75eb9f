#!/usr/bin/env bash
# The Windows build of OstraCalc, made and tested on Debian 12 or 13.
#   tools/windows.sh build   install what is missing, build Qt for MinGW-w64
#                            once (cached outside the checkout), then
#                            ostracalc.exe, its test suites, the installer
#                            and the portable zip
#   tools/windows.sh test    the same, then the Windows tests under Wine on Xvfb
#   tools/windows.sh qt      only the Qt for MinGW-w64 (the long first step)
set -euo pipefail

cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in
build | test | qt) ;;
*)
  echo "usage: $0 build|test|qt" >&2
  exit 2
  ;;
esac

# Debian packages: the Linux Qt (its moc, rcc and uic serve the cross build),
# the MinGW-w64 compilers, NSIS for the installer, Wine and the tools the
# checks use.
packages=(
  cmake ninja-build g++ dpkg-dev
  qt6-base-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis
  wine wine64 icoutils
  xvfb xauth xdotool x11-utils x11-xserver-utils x11-apps imagemagick zip unzip
)
tools/install-packages.sh "${packages[@]}"

qt_prefix=$(nice -n 10 tools/windows-qt.sh)
if [[ $mode == qt ]]; then
  exit 0
fi

# ostracalc.exe, the Windows builds of the test suites, the installer and the zip.
build=${OSTRACALC_WINDOWS_BUILD_DIR:-build-windows}
# A cross-built Qt takes its tools (moc, rcc, uic) from the host's Qt, whose
# CMake packages Debian keeps under /usr/lib/<triplet>/cmake.
cmake -S . -B "$build" -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt_prefix" -DCMAKE_FIND_ROOT_PATH="$qt_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
cmake --build "$build" -j "${OSTRACALC_JOBS:-2}"
(cd "$build" && cpack -G "NSIS;ZIP" >/dev/null)
setup=$(ls "$build"/ostracalc-*-windows-x64-setup.exe)
zip=$(ls "$build"/ostracalc-*-windows-x64.zip)
echo "Windows program: $build/ui/ostracalc.exe"
echo "installer: $setup ($(du -h "$setup" | cut -f1)); portable zip: $zip ($(du -h "$zip" | cut -f1))"

if [[ $mode == test ]]; then
  # One test at a time: they share the build's Wine prefix.
  exec ctest --test-dir "$build" --output-on-failure
fi
