#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own made afresh:
#  - it is a 64-bit program that asks for no administrator rights;
#  - a silent install puts the program in %LOCALAPPDATA%\Programs\<name>, one
#    shortcut in the user's Start menu, and an uninstall entry under HKCU
#    whose values are read back; the installed program computes 12+3;
#  - a silent uninstall leaves no file, shortcut or key;
#  - installed over an older version (this build, packed as 0.9.0 with a file
#    of its own and another licence text), one entry stays, with the new
#    version, and the folder holds exactly the new files;
#  - while the installed program runs, a silent install fails with exit code 2
#    and changes nothing, the uninstaller too; an interactive install asks the
#    user to close it, goes on once it is closed and Retry is chosen, and its
#    last page starts the program.
# <name> is the desktop entry's Name, the publisher LICENSE's copyright holder.
# Runs through wine.sh script (an X display of its own).
#   installer.sh CPACK CPACK_CONFIG OUT_DIR VERSION PLUGIN_DIR INSTALL_CHECK_EXE SOURCE_DIR
set -euo pipefail
cpack=$1 config=$2 out=$3 version=$4 plugins=$5 install_check=$6 source=$7

rm -rf "$out"
mkdir -p "$out"
export WINEPREFIX=$out/prefix
# Wine's menu builder would copy the Start menu's shortcuts to the desktop's
# menu of the account running the test.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true' EXIT
failures=0
passes=0
pass() {
  echo "PASS: $*"
  passes=$((passes + 1))
}
no() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
now() { echo "$EPOCHREALTIME"; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

name=$(sed -n 's/^Name=//p' "$source"/resources/*.desktop)
publisher=$(grep -m1 '^Copyright ' "$source/LICENSE" | sed -E 's/^Copyright (\([cC]\) )?[-0-9, ]+ //')
caption='Ostra Calculator    by Pellam'

# The installers: this build's, and this build as an older version.
"$cpack" -G NSIS --config "$config" -B "$out/new" >"$out/cpack-new.log" 2>&1 || {
  cat "$out/cpack-new.log"
  exit 1
}
cat >"$out/older.cmake" <<'EOF'
file(WRITE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/old-only.txt" "A file only the older version has.\n")
file(APPEND "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/LICENSE.txt" "The older version's licence text.\n")
EOF
"$cpack" -G NSIS --config "$config" -B "$out/old" -D CPACK_PACKAGE_VERSION=0.9.0 \
  -D CPACK_PRE_BUILD_SCRIPTS="$out/older.cmake" >"$out/cpack-old.log" 2>&1 || {
  cat "$out/cpack-old.log"
  exit 1
}
setup=$out/new/ostracalc-$version-windows-x64-setup.exe
older=$out/old/ostracalc-0.9.0-windows-x64-setup.exe
[[ -f $setup && -f $older ]] || {
  no "no installer: $(ls "$out"/new "$out"/old)"
  exit 1
}
# What the installer installs, as CPack staged it.
staged=$out/new/_CPack_Packages/win64/NSIS/ostracalc-$version-windows-x64-setup
echo "$(basename "$setup"): $(stat -c %s "$setup") bytes"

# A 64-bit program whose manifest asks to run as the user who starts it.
objdump -f "$setup" | grep -q 'file format pei-x86-64' && pass "the installer is a 64-bit program" ||
  no "the installer is not 64-bit: $(objdump -f "$setup" | grep 'file format')"
manifest=$(wrestool -x --raw --type=24 "$setup" 2>/dev/null || true)
if grep -q 'level="asInvoker"' <<<"$manifest"; then pass "the installer runs as the user (asInvoker)"; else
  no "the installer's manifest does not ask for asInvoker: $(grep -o 'level="[^"]*"' <<<"$manifest")"
fi

start=$(now)
wineboot --init
wineserver -w
echo "a new Wine prefix in $(since "$start") s"

# Windows' names for the user's folders, and the same on this file system.
win() { wine cmd /c echo "$1" | tr -d '\r'; }
local_app_data=$(win '%LOCALAPPDATA%')
app_data=$(win '%APPDATA%')
location="$local_app_data\\Programs\\$name"
folder=$(realpath -m "$(winepath -u "$location" | tr -d '\r')")
menu="$app_data\\Microsoft\\Windows\\Start Menu\\Programs"
menu_folder=$(realpath -m "$(winepath -u "$menu" | tr -d '\r')")
shortcut="$menu\\$name.lnk"
key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"

# value NAME: "TYPE DATA" of the uninstall entry's value, empty if none.
value() {
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 \{4\}\(REG_[A-Z_]*\) \{4\}\(.*\)$/\1 \2/p"
}
# How many uninstall entries, under HKCU or HKLM, are called NAME.
entries() {
  local hive n=0
  for hive in HKCU HKLM; do
    n=$((n + $(wine reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null |
      tr -d '\r' | grep -c "^ *DisplayName \{4\}REG_SZ \{4\}$name$" || true)))
  done
  echo "$n"
}
# Every file of the folder with its size and checksum; the uninstall entry.
state() {
  (cd "$folder" 2>/dev/null && find . -type f -printf '%P %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
  wine reg query "$key" 2>/dev/null | tr -d '\r'
}
# The files and folders of the prefix's drive C, Windows' own folder left out.
files() { find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o -print | sort; }

source "$(dirname "$0")/../support/x11_windows.sh"
# The program from the folder, with the test's readback plugin (see rig.sh).
log=$out/readback.log
start_program() {
  : >"$log"
  (cd "$folder" && WINEQT_QPA_GENERIC_PLUGINS=ostracalcreadback WINEQT_PLUGIN_PATH="Z:$plugins" \
    OSTRACALC_READBACK="Z:$log" exec wine ./ostracalc.exe) >>"$out/program.log" 2>&1 &
  program=$!
  window=$(find_window 60 --onlyvisible --name "^$caption\$") || window=
}
close_program() {
  [[ -n $window ]] && xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null || true
  timeout 30 tail --pid="$program" -f /dev/null || kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
}
display() { { grep '^display ' "$log" || true; } | tail -n 1 | cut -c9-; }

menu_before=$(find "$menu_folder" | sort)
files_before=$(files)
# What the uninstaller left of what the installer added; the folder of all
# per-user programs, %LOCALAPPDATA%\Programs, which the first of them makes,
# stays.
leftovers() { comm -13 <(echo "$files_before") <(files) | { grep -vxF "$(dirname "$folder")" || true; }; }

# A silent install into the fresh prefix.
start=$(now)
status=0
wine "$setup" /S || status=$?
install_time=$(since "$start")
if [[ $status == 0 && -f $folder/ostracalc.exe ]]; then pass "silent install: exit code 0 in $install_time s"; else
  no "silent install: exit code $status, $(ls "$folder" 2>&1 | head -n 3)"
fi
diff -r "$staged" "$folder" >"$out/diff.txt" || true
if [[ $(cat "$out/diff.txt") == "Only in $folder: Uninstall.exe" ]]; then
  pass "the folder holds the staged files, unchanged, and Uninstall.exe"
else
  no "the folder differs from what was staged: $(head -n 5 "$out/diff.txt")"
fi

# The Start menu: one shortcut more, named as the desktop entry names the program.
added=$(comm -13 <(echo "$menu_before") <(find "$menu_folder" | sort))
if [[ $added == "$menu_folder/$name.lnk" ]]; then pass "one shortcut added to the Start menu: $name.lnk"; else
  no "the Start menu gained: ${added:-nothing}"
fi
wine "$install_check" shortcut "$shortcut" | tr -d '\r' | tee "$out/shortcut.txt"
grep -qxF "target $location\\ostracalc.exe" "$out/shortcut.txt" && pass "the shortcut starts $location\\ostracalc.exe" ||
  no "shortcut target: $(grep '^target' "$out/shortcut.txt")"
grep -qxF "workdir $location" "$out/shortcut.txt" && pass "in the install folder" ||
  no "shortcut folder: $(grep '^workdir' "$out/shortcut.txt")"

# The uninstall entry.
echo "uninstall entry:"
wine reg query "$key" | tr -d '\r' | tee "$out/key.txt"
check_value() {
  local got
  got=$(value "$1")
  if [[ $got == "$2" ]]; then pass "$1 = ${2#* }"; else no "$1: \"$got\", expected \"$2\""; fi
}
check_value DisplayName "REG_SZ $name"
check_value DisplayVersion "REG_SZ $version"
check_value Publisher "REG_SZ $publisher"
check_value DisplayIcon "REG_SZ $location\\ostracalc.exe,0"
check_value InstallLocation "REG_SZ $location"
check_value UninstallString "REG_SZ \"$location\\Uninstall.exe\""
check_value NoModify "REG_DWORD 0x1"
check_value NoRepair "REG_DWORD 0x1"
# EstimatedSize in KiB: the files' sizes added up.
size=$(value EstimatedSize)
kib=$(($(find "$folder" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }') / 1024))
if [[ $size == "REG_DWORD 0x"* ]] && ((${size#REG_DWORD } >= kib - kib / 50 && ${size#REG_DWORD } <= kib + kib / 50)); then
  pass "EstimatedSize = $((${size#REG_DWORD })) KiB, the folder's files $kib KiB"
else
  no "EstimatedSize: \"$size\", the folder's files $kib KiB"
fi
[[ $(entries) == 1 ]] && pass "one uninstall entry named $name, under HKCU" || no "$(entries) uninstall entries named $name"
if wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name" >/dev/null 2>&1; then
  no "an uninstall entry under HKLM"
fi
icon=$(wine "$install_check" icon "$location\\ostracalc.exe,0" | tr -d '\r' || true)
[[ $icon == mainicon ]] && pass "DisplayIcon shows the program's MAINICON" || no "DisplayIcon shows: $icon"

# The installed program computes 12 + 3 in Hex.
start_program
if [[ -n $window ]]; then
  xdotool windowfocus --sync "$window"
  # Keycodes of Xvfb's US keyboard: Alt+H, 1, 2, keypad +, 3, Enter.
  xdotool keydown 64 keydown 43 keyup 43 keyup 64 key 10 key 11 key 86 key 12 key 36
  for ((i = 0; i < 100 && $(display) != 15; i++)); do sleep 0.1; done
  [[ $(display) == 15 ]] && pass "the installed program: Hex 12 + 3 = \"15\"" ||
    no "the installed program shows \"$(display)\" after 12 + 3 =, expected \"15\""
else
  no "the installed program showed no window"
fi
close_program

# A silent uninstall, as the uninstall entry's QuietUninstallString runs it.
# The uninstaller copies itself out of the folder to delete it, and that copy
# does the work: done when the folder is gone.
check_value QuietUninstallString "REG_SZ \"$location\\Uninstall.exe\" /S"
start=$(now)
wine "$folder/Uninstall.exe" /S
for ((i = 0; i < 600 && $(find "$folder" 2>/dev/null | wc -l) > 0; i++)); do sleep 0.1; done
uninstall_time=$(since "$start")
wineserver -w
uninstall_all=$(since "$start")
left=$(leftovers)
if [[ -z $left ]]; then pass "silent uninstall in $uninstall_time s: no file or folder left (in drive C, Windows' folder aside)"; else
  no "left after uninstalling: $left"
fi
[[ ! -e $menu_folder/$name.lnk ]] && pass "the shortcut is gone" || no "the shortcut is still there"
wine reg query "$key" >/dev/null 2>&1 && no "the uninstall entry is still there" || pass "the uninstall entry is gone"
[[ $(find "$menu_folder" | sort) == "$menu_before" ]] && pass "the Start menu is as before" ||
  no "the Start menu differs: $(comm -3 <(echo "$menu_before") <(find "$menu_folder" | sort))"

# Over an older version.
status=0
wine "$older" /S || status=$?
[[ $status == 0 && $(value DisplayVersion) == "REG_SZ 0.9.0" && -f $folder/old-only.txt ]] &&
  pass "the older version (0.9.0) installed" || no "the older version: exit code $status, $(value DisplayVersion)"
status=0
wine "$setup" /S || status=$?
[[ $status == 0 ]] && pass "installed over it: exit code 0" || no "installed over it: exit code $status"
[[ $(entries) == 1 ]] && pass "one uninstall entry" || no "$(entries) uninstall entries named $name"
check_value DisplayVersion "REG_SZ $version"
diff -r "$staged" "$folder" >"$out/diff.txt" || true
if [[ $(cat "$out/diff.txt") == "Only in $folder: Uninstall.exe" ]]; then
  pass "the folder holds the new files: the older version's own file gone, its licence text replaced"
else
  no "after the update the folder differs from the new files: $(head -n 5 "$out/diff.txt")"
fi

# While the installed program runs.
start_program
[[ -n $window ]] || no "the installed program showed no window"
before=$(state)
status=0
wine "$setup" /S || status=$?
[[ $status == 2 ]] && pass "silent install while the program runs: exit code 2" ||
  no "silent install while the program runs: exit code $status, expected 2"
[[ $(state) == "$before" ]] && pass "and the folder and the uninstall entry are as they were" ||
  no "the silent install changed the folder or the entry while the program ran"
# The uninstaller run in place (_?=) is the one that does the work, and gives its exit code.
status=0
wine "$folder/Uninstall.exe" /S "_?=$location" || status=$?
[[ $status == 2 && $(state) == "$before" ]] && pass "silent uninstall while the program runs: exit code 2, nothing removed" ||
  no "silent uninstall while the program runs: exit code $status, $([[ $(state) == "$before" ]] && echo unchanged || echo changed)"

# Interactively: the directory page's Install, then the question.
wine "$setup" >"$out/setup.log" 2>&1 &
setup_pid=$!
wine "$install_check" press "$name Setup" 1 Install >/dev/null
box=$(wine "$install_check" box | tr -d '\r')
if [[ $box == "box $name Setup|$name is running from $location."*"Close it, then choose Retry." ]]; then
  pass "interactive install while the program runs asks: ${box#box }"
else
  no "interactive install while the program runs: $box"
fi
[[ $(state) == "$before" ]] || no "the folder or the entry changed while the question was open"
# The box's picture, taken by its window (a capture of the whole screen shows
# Wine's boxes black): the smaller of the windows captioned as the installer.
sleep 0.5
smallest=
for id in $(find_windows 10 --onlyvisible --name "^$name Setup"); do
  w=$(window_width "$id")
  [[ -n $w ]] || continue # gone meanwhile
  if [[ -z $smallest ]] || ((w < smallest_width)); then smallest=$id smallest_width=$w; fi
done
[[ -n $smallest ]] && { xwd -id "$smallest" -silent | convert xwd:- "$out/close-it.png" 2>/dev/null || true; }
close_program
wine "$install_check" press "$name Setup" 4 Retry >/dev/null
# The last page's Finish starts the program (its box is ticked).
wine "$install_check" press "$name Setup" 1 Finish >/dev/null
status=0
timeout 60 tail --pid="$setup_pid" -f /dev/null || no "the interactive installer did not end"
wait "$setup_pid" || status=$?
[[ $status == 0 ]] && pass "after the program was closed and Retry chosen, installed: exit code 0" ||
  no "the interactive install ended with exit code $status"
if window=$(find_window 30 --onlyvisible --name "^$caption\$"); then
  pass "Finish started the program"
  xdotool windowfocus --sync "$window" key alt+F4
  # Not a child of this script: ended when the prefix has no program left.
  timeout 60 wineserver -w || no "the program started by Finish did not end"
else
  no "Finish did not start the program"
fi
[[ $(entries) == 1 && $(value DisplayVersion) == "REG_SZ $version" ]] && pass "one uninstall entry, version $version" ||
  no "$(entries) entries, $(value DisplayVersion)"

# The last uninstall leaves nothing.
wine "$folder/Uninstall.exe" /S
for ((i = 0; i < 600 && $(find "$folder" 2>/dev/null | wc -l) > 0; i++)); do sleep 0.1; done
wineserver -w
left=$(leftovers)
[[ -z $left ]] && pass "uninstalled: no file or folder left" || no "left after uninstalling: $left"
wine reg query "$key" >/dev/null 2>&1 && no "the uninstall entry is still there" || pass "the uninstall entry is gone"

echo "installer $(stat -c %s "$setup") bytes; silent install $install_time s;" \
  "silent uninstall $uninstall_time s (its temporary copy gone, Wine idle, after $uninstall_all s)"
echo "$passes passed, $failures failed"
# The prefix (some 700 MB) is kept only to look into a failure.
wineserver -k 2>/dev/null || true
wineserver -w
((failures == 0)) && rm -rf "$WINEPREFIX"
((failures == 0))
