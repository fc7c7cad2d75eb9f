#!/usr/bin/env bash
# Compiles the Windows resource script as a MinGW build would and reads the
# object back as a resource script, to see the icons, the manifest and the
# version information in it.
#   check_windres.sh <ostracalc.rc> <directory of the made .ico files and
#                    ostracalc_version.h> <the project's version>
set -euo pipefail
rc=$1
icon_dir=$2
version=$3
windres=x86_64-w64-mingw32-windres
if ! command -v "$windres" >/dev/null; then
  echo "FAIL: $windres not found (Debian package binutils-mingw-w64-x86-64)"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- resources read back:"
  grep -v '^ *0x' "$work/readback.rc" || true
  exit 1
}

# Only the host's C preprocessor is at hand, not the MinGW compiler windres
# would call by default.
"$windres" --preprocessor=gcc --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED \
  -I "$icon_dir" -I "$(dirname "$rc")" -i "$rc" -O coff -o "$work/ostracalc.res.o"
grep -q ' \.rsrc ' <<<"$(x86_64-w64-mingw32-objdump -h "$work/ostracalc.res.o")" || fail "the object has no .rsrc section"
"$windres" -J coff -i "$work/ostracalc.res.o" -O rc -o "$work/readback.rc"
readback=$work/readback.rc

# Everything is language-neutral: one LANGUAGE line, 0, 0.
[[ $(grep -c '^LANGUAGE' "$readback") == 1 ]] || fail "more than one language"
grep -qx 'LANGUAGE 0, 0' "$readback" || fail "resources are not language-neutral"

# One icon group, MAINICON, holding one image: 32 x 32, 16 colours, one plane, 4 bits.
groups=$(grep -c '^"*[A-Z0-9]*"* 14 ' "$readback" || true)
[[ $groups == 1 ]] || fail "$groups icon groups, expected MAINICON alone"
for group in MAINICON; do
  block=$(sed -n "/^\"$group\" 14 /,/^END/p" "$readback")
  [[ -n $block ]] || fail "no icon group $group"
  grep -q 'Has 1 elements' <<<"$block" || fail "$group does not hold exactly one image"
  grep -qF '"\040\040\020\000", 1, 4,' <<<"$block" || fail "$group's image is not 32 x 32 in 16 colours at 4 bits"
done
# MAINICON must be the first group: Explorer shows the first one for the file.
first_group=$(grep -m1 -o '^"[A-Z]*" 14 ' "$readback")
[[ $first_group == '"MAINICON" 14 ' ]] || fail "the first icon group is $first_group, not MAINICON"

# RT_MANIFEST number 1 holds the manifest file byte for byte.
sed -n '/^1 24 /,/^END/p' "$readback" | sed -n 's/^ *"\(.*\)"$/\1/p' | sed 's/""/"/g' |
  awk '{ printf "%s", $0 }' | sed 's/\\n/\n/g' >"$work/manifest.out"
[[ -s $work/manifest.out ]] || fail "no manifest resource 24, 1"
diff -u "$(dirname "$rc")/ostracalc.manifest" "$work/manifest.out" || fail "the manifest resource differs from ostracalc.manifest"

# The version information: the project's version in both numeric fields
# (four numbers, those it leaves out 0) and in the strings; the names from
# where they are kept, the desktop entry's Name and LICENSE's copyright line.
block=$(sed -n '/^1 VERSIONINFO$/,/^END$/p' "$readback")
[[ -n $block ]] || fail "no version information (VERSIONINFO 1)"
IFS=. read -r -a parts <<<"$version"
numbers=("${parts[@]}" 0 0 0 0)
numbers=("${numbers[@]:0:4}")
commas=$(IFS=,; echo "${numbers[*]}" | sed 's/,/, /g')
dotted=$(IFS=.; echo "${numbers[*]}")
name=$(sed -n 's/^Name=//p' "$(dirname "$rc")"/*.desktop)
copyright=$(grep -m1 '^Copyright ' "$(dirname "$rc")/../LICENSE")
holder=$(sed -E 's/^Copyright (\([cC]\) )?[-0-9, ]+ //' <<<"$copyright")
expected_lines=(
  " FILEVERSION $commas"
  " PRODUCTVERSION $commas"
  " FILEOS 0x40004"
  " FILETYPE 0x1"
  '    BLOCK "000004B0"'
  "      VALUE \"CompanyName\", \"$holder\""
  "      VALUE \"FileVersion\", \"$dotted\""
  '      VALUE "InternalName", "ostracalc"'
  "      VALUE \"LegalCopyright\", \"$copyright\""
  '      VALUE "OriginalFilename", "ostracalc.exe"'
  "      VALUE \"ProductName\", \"$name\""
  "      VALUE \"ProductVersion\", \"$version\""
  '    VALUE "Translation", 0x0, 1200'
)
for line in "${expected_lines[@]}"; do
  grep -qxF -- "$line" <<<"$block" || fail "the version information lacks the line: $line"
done
grep -qE '^      VALUE "FileDescription", "[^"]+"$' <<<"$block" || fail "no FileDescription"

echo "windres: MAINICON, the manifest and version $dotted compiled and read back"
