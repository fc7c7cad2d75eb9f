#!/usr/bin/env bash
# Installs the build under /usr into a scratch DESTDIR, compares the installed
# files with the expected set, and validates the desktop entry and the
# AppStream data as the desktop's own tools read them.
#   check_install.sh <cmake> <build dir> <app id> "<icon sizes>" <yes|no: executable installed>
set -euo pipefail
cmake=$1
build=$2
app_id=$3
read -r -a sizes <<<"$4"
with_binary=$5

dest=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$dest" "$log"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

DESTDIR=$dest "$cmake" --install "$build" --prefix /usr >"$log" 2>&1 || {
  cat "$log"
  fail "cmake --install failed"
}

expected=(
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
)
for size in "${sizes[@]}"; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
expected+=(usr/share/doc/ostracalc/copyright usr/share/doc/ostracalc/changelog.gz)
[[ $with_binary == yes ]] && expected+=(usr/bin/ostracalc usr/share/man/man1/ostracalc.1.gz)

if ! diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$dest" && find . ! -type d | sed 's|^\./||' | sort); then
  fail "the installed files (+) differ from the expected set (-)"
fi
[[ $with_binary == no || -x $dest/usr/bin/ostracalc ]] || fail "usr/bin/ostracalc is not executable"

desktop=$dest/usr/share/applications/$app_id.desktop
metainfo=$dest/usr/share/metainfo/$app_id.metainfo.xml

# desktop-file-validate exits 0 on warnings; any remark at all is a failure here.
remarks=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $remarks"
[[ -z $remarks ]] || fail "desktop-file-validate: $remarks"
# The program has no web site, so there is no homepage to name. Newer
# validators (AppStream 1.0 and later) warn about that, and a warning fails
# validation; the validator's own way to accept a field left out on purpose is
# to lower that issue's severity. Older validators do not know the issue and
# refuse to override it, so the override is given only where it is known.
validate_metainfo() {
  appstreamcli validate --no-net "$@" "$metainfo" 2>&1
}
no_homepage=--override=url-homepage-missing=info
if report=$(validate_metainfo "$no_homepage"); then
  :
elif grep -q "'url-homepage-missing' is not recognized" <<<"$report"; then
  report=$(validate_metainfo) || fail "appstreamcli validate rejected $metainfo: $report"
else
  fail "appstreamcli validate rejected $metainfo: $report"
fi
echo "$report"

# The entry starts the installed executable and names the installed icon; the
# metainfo launches this entry and provides that executable.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ $exec_line == ostracalc ]] || fail "Exec=$exec_line, expected ostracalc"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in "${sizes[@]}"; do
  [[ -f $dest/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png ]] || fail "Icon=$icon has no ${size}x${size} icon"
done
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $app_id.desktop"
grep -qF '<binary>ostracalc</binary>' "$metainfo" || fail "the metainfo does not provide the binary ostracalc"
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"

echo "installed: ${#expected[@]} files as expected; desktop-file-validate and appstreamcli validate passed"
