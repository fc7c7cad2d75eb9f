#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is as clang-format writes it
# with the repository's .clang-format; lists the places that differ.
#
#   tools/check_format.sh [CLANG_FORMAT]
#
# Exit status: 0 formatted, 1 a file differs, 77 clang-format is not installed
# (tools/dev.sh installs it). To format the tree:
#   git ls-files '*.c' '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail

cd "$(dirname "$0")/.."
clang_format=${1:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "SKIP: $clang_format not found (Debian: clang-format; tools/dev.sh installs it)"
  exit 77
fi

# The files git tracks; outside a checkout, every source below the tree's own
# folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t listed < <(git ls-files --cached --others --exclude-standard '*.c' '*.cpp' '*.h')
  sources=()
  for f in "${listed[@]}"; do [[ -f $f ]] && sources+=("$f"); done
else
  mapfile -t sources < <(find bench core fuzz resources tests tools ui -type f \
    \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) | sort)
fi
"$clang_format" --version
echo "${#sources[@]} files"
"$clang_format" --dry-run -Werror "${sources[@]}"
