#!/usr/bin/env bash
# The portable zip: made with CPack from the install rules, unpacked, then
#  - nothing missing: every DLL that a file in the folder imports (objdump -p)
#    is in the folder or is one of Windows' own (the Wine prefix's system32),
#    and ostracalc.exe, started from the folder with no WINEPATH, maps its
#    window and ends with exit code 0 when closed;
#  - nothing extra: every DLL in the folder is one the running program loads
#    (Wine's loaddll trace);
#  - the licence texts of what it ships are there.
# Leaves the unpacked folder in OUT_DIR/PACKAGE_NAME for the end-to-end test.
# Runs through wine.sh script (WINEPREFIX set, an X display of its own).
#   check_portable.sh CPACK CPACK_CONFIG OUT_DIR PACKAGE_NAME OBJDUMP
set -euo pipefail
cpack=$1 config=$2 out=$3 name=$4 objdump=$5
fail=0
no() {
  echo "FAIL: $*"
  fail=1
}

rm -rf "$out"
mkdir -p "$out"
"$cpack" -G ZIP --config "$config" -B "$out/package" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
zip=$out/package/$name.zip
unzip -q "$zip" -d "$out"
folder=$out/$name
echo "$(basename "$zip"): $(stat -c %s "$zip") bytes"
unzip -l "$zip"

# The licence texts of the DLLs travel with them.
for text in LICENSE.txt licenses/README.txt licenses/Qt.txt licenses/LGPL-3.txt licenses/GPL-3.txt \
  licenses/mingw-w64-runtime.txt licenses/gcc-runtime.txt; do
  [[ -s $folder/$text ]] || no "$text missing from the zip"
done
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$folder/licenses/LGPL-3.txt" 2>/dev/null || no "LGPL-3.txt is not the LGPL"

# Names compared without case, as Windows looks them up.
lower() { tr '[:upper:]' '[:lower:]'; }
system32=$WINEPREFIX/drive_c/windows/system32
(cd "$folder" && find . -type f -iname '*.dll' | sed 's|^\./||' | lower | sort) >"$out/shipped"
(cd "$folder" && find . -maxdepth 1 -type f -iname '*.dll' | sed 's|^\./||' | lower | sort) >"$out/beside"

while IFS= read -r -d '' file; do
  while read -r dll; do
    lower_dll=$(lower <<<"$dll")
    grep -qx "$lower_dll" "$out/beside" && continue
    # API sets (Windows 8 and later) are names the loader maps to system DLLs.
    [[ $lower_dll == api-ms-win-* ]] && continue
    [[ -n $(find "$system32" -maxdepth 1 -iname "$dll" -print -quit) ]] && continue
    no "${file#"$folder"/} imports $dll, which is neither in the folder nor a Windows DLL"
  done < <("$objdump" -p "$file" | awk '/DLL Name:/ {print $3}')
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)

# Started from the folder, the way a user starts it.
trace=$out/loaddll.log
(cd "$folder" && WINEDEBUG=+loaddll exec wine ./ostracalc.exe) 2>"$trace" &
program=$!
source "$(dirname "$0")/../support/x11_windows.sh"
if window=$(find_window 60 --onlyvisible --name '^Ostra Calculator'); then
  sleep 1  # the style plugin is loaded as the window is first painted
  xdotool windowfocus --sync "$window" key alt+F4
else
  no "ostracalc.exe showed no window"
  kill "$program" 2>/dev/null || true
fi
status=0
timeout 30 tail --pid="$program" -f /dev/null || no "ostracalc.exe did not end after Alt+F4"
wait "$program" || status=$?
[[ $status == 0 ]] || no "ostracalc.exe ended with exit code $status"

# Wine's trace: Loaded L"Z:\\dir\\name.dll" at ...: native, backslashes doubled.
prefix=$(lower <<<"z:$folder/")
grep -o 'Loaded L"[^"]*"' "$trace" | sed 's/^Loaded L"//; s/"$//; s/\\\\/\//g' | lower |
  while read -r path; do
    if [[ $path == "$prefix"*.dll ]]; then echo "${path#"$prefix"}"; fi
  done | sort -u >"$out/loaded"
echo "DLLs the program loaded from the folder:"
sed 's/^/  /' "$out/loaded"
while read -r dll; do no "$dll is shipped but never loaded"; done < <(comm -23 "$out/shipped" "$out/loaded")
while read -r dll; do no "$dll loaded from the folder but not in the list"; done < <(comm -13 "$out/shipped" "$out/loaded")

((fail == 0)) && echo "portable: $(wc -l <"$out/shipped") DLLs, each needed, none missing"
exit "$fail"
