#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (MinGW-w64) from Debian's qt6-base source, once
# per machine, into a cache outside the checkout, and prints its prefix.
#   tools/windows-qt.sh          build if missing, print the prefix
#   tools/windows-qt.sh prefix   print the prefix it would use, build nothing
# The cache folder is keyed by the Qt version and a hash of everything that
# shapes the build (the options below, the toolchain file, the compiler), so a
# change to any of them makes a new one instead of reusing a stale one.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${OSTRACALC_WINDOWS_CACHE:-/var/cache/ostracalc}
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
jobs=${OSTRACALC_JOBS:-2}

# The host tools (moc, rcc, uic) are the Linux Qt's, so the Windows Qt must be
# the same version as Debian's qt6-base-dev.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [[ -z $qt_version ]]; then
  echo "$0: qt6-base-dev is not installed (tools/windows.sh installs it)" >&2
  exit 1
fi
upstream=${qt_version%%+*}

# What differs between the Qt versions Debian's releases ship, in one place.
if dpkg --compare-versions "$upstream" lt 6.7; then
  # Qt 6.4 builds its DirectWrite font database only with direct2d on, which
  # needs Direct2D headers MinGW-w64 lacked (Debian 12's has no d2d1_3.h);
  # GDI fonts stay.
  fonts=(-DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF)
  # The plugin that draws the desktop's look.
  style_plugin=styles/qwindowsvistastyle.dll
else
  # Qt 6.8's font database needs DirectWrite (with it off, the shared font
  # code does not compile); Debian 13's MinGW-w64 has its headers. Qt 6.7
  # replaced windowsvista's plugin with one that draws windowsvista and
  # windows11.
  fonts=()
  style_plugin=styles/qmodernwindowsstyle.dll
fi

# Only what the calculator and its Qt Test suites use: Core, Gui, Widgets,
# Test, the windows platform plugin and the styles.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  # Host tools from Debian's Qt; its CMake packages are not under $QT_HOST_PATH/lib/cmake.
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  # The tablet code includes wintab.h, which neither the +dfsg source nor MinGW has.
  -DFEATURE_tabletevent=OFF
  "${fonts[@]}"
  # Left on, dynamic OpenGL makes the windows plugin use OpenGL classes that
  # opengl=OFF removes (qwindowswindow.cpp does not compile).
  -DFEATURE_dynamicgl=OFF
  # Debian's patches would build this tool when cross-compiling.
  -DFEATURE_androiddeployqt=OFF
  # Nothing of the target's third-party libraries exists here: Qt's bundled copies.
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_opengl=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_glib=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_testlib=ON
)

compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null || echo none)
key=$({
  printf '%s\n' "$qt_version" "$compiler" "${options[@]}"
  cat "$toolchain"
} | sha256sum | cut -c1-12)
prefix=$cache/qt6-mingw-$upstream-$key

if [[ ${1:-} == prefix ]]; then
  echo "$prefix"
  exit 0
fi
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-$upstream-$key
mkdir -p "$work"
# One build at a time: a second run (another checkout, or windows.sh started
# again) waits for the first, then finds its result, instead of deleting the
# build folder under it.
exec {lock}>"$work.lock"
if ! flock -n "$lock"; then
  echo "Waiting for another build of Qt $upstream for MinGW-w64 to finish..." >&2
  flock "$lock"
fi
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi
log=$work/build.log
echo "Building Qt $upstream for MinGW-w64 into $prefix (log: $log)" >&2
start=$(date +%s)
finished=0
report_failure() {
  ((finished)) && return
  echo "$0: the Qt build failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
}
trap report_failure EXIT
# Any failing step ends the script (set -e), and the trap shows the log.
{
  cd "$work"
  if [[ ! -d qtbase ]]; then
    # Debian's source package, from the archive and release the binaries come
    # from, fetched with an apt configuration of its own (its source list,
    # package lists and download cache in the work folder): the machine's
    # apt setup is neither read nor changed.
    apt_dir=$work/apt
    rm -rf "$apt_dir" && mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-sid}")
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${OSTRACALC_DEBIAN_MIRROR:-http://deb.debian.org/debian} $codename main" \
      >"$apt_dir/sources.list"
    private_apt=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=- \
      -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
    apt-get "${private_apt[@]}" update -q
    rm -rf src && mkdir src
    (cd src && apt-get "${private_apt[@]}" source -q --download-only "qt6-base=$qt_version" &&
      dpkg-source -x ./*.dsc qtbase)
    mv src/qtbase qtbase && rm -rf src "$apt_dir"
  fi
  # The toolchain file is copied so that the Qt in the cache refers to no checkout.
  cp "$toolchain" toolchain.cmake
  # A build folder left by an interrupted run has the same key, so the same
  # options: the build goes on from where it stopped.
  t0=$(date +%s)
  cmake -S qtbase -B build -G Ninja --toolchain "$work/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
  t1=$(date +%s)
  # The windows platform plugin first: it needs Core and Gui, and is where a
  # configuration that does not fit shows.
  cmake --build build -j "$jobs" --target QWindowsIntegrationPlugin
  cmake --build build -j "$jobs"
  t2=$(date +%s)
  rm -rf "$prefix"
  cmake --install build
  t3=$(date +%s)
  echo "configure $((t1 - t0)) s, build $((t2 - t1)) s, install $((t3 - t2)) s"
} >"$log" 2>&1
finished=1
for plugin in platforms/qwindows.dll "$style_plugin"; do
  [[ -f $prefix/plugins/$plugin ]] || { echo "$0: the build made no $plugin" >&2; exit 1; }
done
end=$(date +%s)
size=$(du -sm "$prefix" | cut -f1)
{
  echo "qt $qt_version, compiler $compiler"
  echo "$(grep '^configure ' "$log")"
  echo "total $((end - start)) s on $(nproc) cores, $jobs jobs; prefix $size MB"
} | tee "$prefix/BUILD-INFO" >&2
cp "$log" "$prefix/build.log"
# The source and build folders are not needed once installed.
[[ -n ${OSTRACALC_KEEP_QT_BUILD:-} ]] || rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
