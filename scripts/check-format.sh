#!/usr/bin/env bash
# Fails when a tracked C or C++ source differs from the root .clang-format, naming the files;
# `--fix` formats them instead. One clang-format for everyone, since versions format apart.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
format=$(command -v clang-format-14 || true)
if [[ -z "$format" ]]; then
  echo "format: clang-format-14 is missing (scripts/packages.txt)"
  exit 1
fi
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z -- '*.cpp' '*.h' '*.c'; }
else
  list() { find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0; }
fi
if [[ ${1:-} == --fix ]]; then
  list | xargs -0 -n 64 -P "$(nproc)" "$format" -i
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if list | xargs -0 -n 64 -P "$(nproc)" "$format" --dry-run -Werror 2>"$report"; then
  echo "format: every tracked source matches .clang-format"
  exit 0
fi
echo "format: these files differ from .clang-format (scripts/check-format.sh --fix formats them):"
sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/  \1/p' "$report" | sort -u
exit 1
