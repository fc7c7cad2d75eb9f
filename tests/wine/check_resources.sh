#!/usr/bin/env bash
# The resources inside the built ostracalc.exe, read with a PE resource reader
# (wrestool): one icon group, MAINICON, the 16-colour 32 x 32 icon made from
# its drawing, and exactly one manifest, type 24 number 1, the one in
# resources/.
#   check_resources.sh EXE MANIFEST ICON_DIR
set -euo pipefail
exe=$1 manifest=$2 icons=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
no() {
  echo "FAIL: $*"
  fail=1
}

wrestool -l "$exe" >"$work/list"
echo "Resources in $(basename "$exe"):"
cat "$work/list"

# Exactly this group and one manifest, whatever else the linker adds.
grep -q -- "--type=14 --name='MAINICON'" "$work/list" || no "icon group MAINICON missing"
groups=$(grep -c -- '--type=14 ' "$work/list" || true)
[[ $groups == 1 ]] || no "$groups icon groups, expected MAINICON alone"
manifests=$(grep -c -- '--type=24 ' "$work/list" || true)
[[ $manifests == 1 ]] || no "$manifests manifests, expected one"
grep -q -- "--type=24 --name=1 " "$work/list" || no "no manifest with number 1"

# The manifest is the project's, byte for byte.
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest" || true
cmp -s "$work/manifest" "$manifest" || no "the manifest inside differs from $manifest"
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$work/manifest" ||
  no "the manifest does not ask for common controls 6.0"

# The group, written back as an icon file, is the one made from its drawing:
# one 32 x 32 image at 4 bits per pixel.
for group in MAINICON; do
  ico=$work/$group.ico
  wrestool -x --type=group_icon --name="$group" "$exe" >"$ico" || true
  made=$icons/mainicon.ico
  # wrestool pads the icon file it writes with zero bytes after the image.
  size=$(stat -c %s "$made")
  { cmp -s -n "$size" "$ico" "$made" && [[ -z $(tail -c +$((size + 1)) "$ico" | tr -d '\0') ]]; } ||
    no "$group inside differs from $made"
  icotool -l "$ico" | tee "$work/$group.txt"
  grep -q -- '--width=32 --height=32 --bit-depth=4' "$work/$group.txt" || no "$group is not 32x32 at 4 bits"
  [[ $(wc -l <"$work/$group.txt") == 1 ]] || no "$group holds more than one image"
done

((fail == 0)) && echo "resources: all present"
exit "$fail"
