#!/usr/bin/env bash
# The version resource of ostracalc.exe as Windows reads it (GetFileVersionInfo
# and VerQueryValue, through install_check.exe under Wine): the project's
# version in the numeric block and the strings, and the names from where they
# are kept: the desktop entry's Name, LICENSE's copyright line and holder.
# Runs through wine.sh script (an X display of its own).
#   check_version.sh INSTALL_CHECK_EXE EXE VERSION SOURCE_DIR
set -euo pipefail
install_check=$1 exe=$2 version=$3 source=$4
fail=0
no() {
  echo "FAIL: $*"
  fail=1
}

IFS=. read -r -a parts <<<"$version"
numbers=("${parts[@]}" 0 0 0 0)
dotted=$(IFS=.; echo "${numbers[*]:0:4}")
name=$(sed -n 's/^Name=//p' "$source"/resources/*.desktop)
copyright=$(grep -m1 '^Copyright ' "$source/LICENSE")
holder=$(sed -E 's/^Copyright (\([cC]\) )?[-0-9, ]+ //' <<<"$copyright")

read_back=$(wine "$install_check" version "$(winepath -w "$exe")" | tr -d '\r')
echo "$read_back"
# File and product version, VOS_NT_WINDOWS32, VFT_APP.
expected=(
  "fixed $dotted $dotted 0x40004 1"
  "string CompanyName=$holder"
  "string FileVersion=$dotted"
  "string InternalName=ostracalc"
  "string LegalCopyright=$copyright"
  "string OriginalFilename=ostracalc.exe"
  "string ProductName=$name"
  "string ProductVersion=$version"
)
for line in "${expected[@]}"; do
  grep -qxF -- "$line" <<<"$read_back" || no "Windows does not read: $line"
done
grep -qE '^string FileDescription=.+' <<<"$read_back" || no "no FileDescription"
((fail == 0)) && echo "version resource: $version ($dotted) as the project's, names as their sources have them"
exit "$fail"
