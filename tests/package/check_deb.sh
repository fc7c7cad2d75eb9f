#!/usr/bin/env bash
# Builds the Debian package from the build directory into a scratch folder,
# checks its control fields and file list, has lintian check it, then unpacks
# it (no system-wide install), reads its copyright file and changelog, and
# starts the unpacked program on its own Xvfb until its window is mapped.
#   check_deb.sh <cpack> <build dir> <version> <app id> "<icon sizes>"
set -euo pipefail
cpack=$1
build=$2
version=$3
app_id=$4
read -r -a sizes <<<"$5"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$build" && "$cpack" -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack -G DEB failed"
}
debs=("$work"/out/ostracalc_*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "expected one ostracalc_*.deb, found: ${debs[*]}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "ostracalc_${version}_${arch}.deb" ]] || fail "package file named $(basename "$deb")"
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == ostracalc ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), the project is $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ $(field Section) == utils ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ -n $(field Description) ]] || fail "no Description"

# Depends: the package names, without versions; alternatives count each.
depends=$(field Depends)
mapfile -t names < <(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$')
depends_on() {
  local name
  for name in "${names[@]}"; do [[ $name == "$1" ]] && return 0; done
  return 1
}
for name in "${names[@]}"; do
  [[ $name != *-dev ]] || fail "Depends names a development package: $name"
done
# The platform plugins, X11's and Wayland's, which Qt loads at run time and no
# import names.
depends_on qt6-qpa-plugins || fail "Depends lacks qt6-qpa-plugins: $depends"
depends_on qt6-wayland || fail "Depends lacks qt6-wayland: $depends"
# apt would install it here, whether or not it is installed already: every
# dependency resolves (a simulation only).
apt-get install --simulate --reinstall --no-install-recommends "$deb" >"$work/apt.log" 2>&1 &&
  grep -q '^Inst ostracalc ' "$work/apt.log" || {
  cat "$work/apt.log"
  fail "apt-get cannot install the package"
}

command -v lintian >/dev/null || fail "lintian is not installed (tools/dev.sh installs it)"
# Debian's own checks: no error and no warning. (Its informational remarks
# are printed but do not fail the test; lintian run by root says that it
# should not be.)
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"
  fail "lintian reports errors or warnings"
fi
echo "lintian:"
sed 's/^/  /' "$work/lintian.log"

# The files, exactly: the program and its manual page, the menu entry, the
# icons, the AppStream data, the copyright file, the changelog, and lintian's
# overrides where it needs them.
expected=(
  "usr/bin/ostracalc"
  "usr/share/man/man1/ostracalc.1.gz"
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  "usr/share/doc/ostracalc/copyright"
  "usr/share/doc/ostracalc/changelog.gz"
)
# The override of the AppStream check ships only where lintian makes that
# check; older lintian rejects an override of a check it does not know.
if lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1; then
  expected+=("usr/share/lintian/overrides/ostracalc")
fi
for size in "${sizes[@]}"; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
listing=$(dpkg-deb -c "$deb")
if ! diff -u <(printf '%s\n' "${expected[@]}" | sort) \
  <(awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' <<<"$listing" | sort); then
  fail "the package's files (+) differ from the expected set (-)"
fi
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/ostracalc$' <<<"$listing" || fail "usr/bin/ostracalc is not an executable owned by root"
# (No `| grep -q` under pipefail: grep ending at the first match can leave
# the writer with a broken pipe, and the pipeline would count as failed.)
if [[ -n $(awk '$2 != "root/root"' <<<"$listing") ]]; then fail "files not owned by root"; fi

root=$work/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/ostracalc
file "$program" | grep -q 'ELF.*, stripped' || fail "usr/bin/ostracalc is not a stripped executable: $(file "$program")"
if grep -q 'not found' <<<"$(ldd "$program")"; then
  ldd "$program"
  fail "the unpacked program misses libraries"
fi
# Every library the program imports comes from a package Depends names,
# whatever that release calls it (libqt6core6 on Debian 12, libqt6core6t64
# since the 64-bit time_t change): the package that holds the library file
# here is the one that must be named.
owner_of() {
  local path=$1 candidate
  for candidate in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
    dpkg-query -S "$candidate" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return
  done
}
qt_core_owner=
needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
while read -r soname path; do
  package=$(owner_of "$path" || true)
  [[ -n $package ]] || fail "no package holds $path ($soname)"
  depends_on "$package" || fail "Depends lacks $package, which holds $soname: $depends"
  [[ $soname != libQt6Core.so.* ]] || qt_core_owner=$package
done < <(ldd "$program" | awk -v needed="$needed" '
  BEGIN { n = split(needed, list, "\n"); for (i = 1; i <= n; ++i) imported[list[i]] = 1 }
  $2 == "=>" && ($1 in imported) { print $1, $3 }')
[[ -n $qt_core_owner ]] || fail "the program does not import Qt Core"
# The copyright file in Debian's machine-readable format: one paragraph for
# all files, LICENSE's holder and its text, word for word.
copyright=$root/usr/share/doc/ostracalc/copyright
license=$(dirname "$0")/../../LICENSE
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file does not name the machine-readable format: $(head -n 1 "$copyright")"
grep -qx 'Files: \*' "$copyright" || fail "the copyright file has no Files: * paragraph"
notice=$(grep -m1 '^Copyright ' "$license" | sed -E 's/^Copyright (\([cC]\) )?//')
grep -qxF "Copyright: $notice" "$copyright" || fail "the copyright file does not say Copyright: $notice"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file does not name the Expat (MIT) licence"
# The text: its continuation lines, one space off, "." for an empty line.
diff -u <(sed -n '/^Copyright /,$p' "$license" | tail -n +2 | sed '/./,$!d') \
  <(sed -n '/^License: Expat$/,/^$/p' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') ||
  fail "the licence text in the copyright file (+) differs from LICENSE (-)"
# The changelog's latest entry is this version's.
zcat "$root/usr/share/doc/ostracalc/changelog.gz" >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$version" ]] ||
  fail "the changelog's latest entry is $(dpkg-parsechangelog -l "$work/changelog" -S Version), the package $version"

# The menu entry starts the program that the package puts on PATH.
[[ $(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app_id.desktop") == ostracalc ]] || fail "Exec is not ostracalc"

# Start it as the menu would, on an X display of its own; the window must map
# at its size, carry the class the menu entry names, and the program must
# still be running when it is ended.
cat >"$work/run.sh" <<'EOF'
set -u
program=$1
wm_class=$2
log=$3
source "$4"
unset QT_QPA_PLATFORM
"$program" >"$log" 2>&1 &
pid=$!
window=$(find_window 30 --onlyvisible --name '^Ostra Calculator    by Pellam$')
[[ -n $window ]] || { echo "FAIL: no window mapped within 30 s"; kill "$pid" 2>/dev/null; exit 1; }
status=0
geometry=$(xwininfo -id "$window")
grep -q 'Width: 485$' <<<"$geometry" && grep -q 'Height: 288$' <<<"$geometry" ||
  { echo "FAIL: window is not 485 x 288:"; echo "$geometry"; status=1; }
xprop -id "$window" WM_CLASS | grep -qF "\"$wm_class\"" ||
  { echo "FAIL: WM_CLASS $(xprop -id "$window" WM_CLASS), the menu entry says $wm_class"; status=1; }
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended on its own"; wait "$pid"; exit 1; }
kill -TERM "$pid"
wait "$pid"
code=$?
# 128 + SIGTERM: it was running until it was told to end.
((code == 143)) || { echo "FAIL: exit code $code after SIGTERM"; status=1; }
((status == 0)) && echo "window $window mapped, 485 x 288, WM_CLASS $wm_class; ended by SIGTERM"
exit "$status"
EOF
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
"$(dirname "$0")/../support/on_xvfb.sh" bash "$work/run.sh" "$program" "$wm_class" "$work/program.log" \
  "$(cd "$(dirname "$0")/../support" && pwd)/x11_windows.sh" || {
  cat "$work/program.log" 2>/dev/null
  fail "the unpacked program did not run"
}
echo "package $(basename "$deb"): control fields, lintian, ${#expected[@]} files, copyright and changelog, apt resolution and a start from the unpacked tree checked"
