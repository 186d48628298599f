#!/bin/sh
# Checks that every tracked C++ file keeps the checked-in .clang-format; run by
# CTest as the test "format". Exit status 77 (a skip) when no clang-format is
# installed. To mend what it reports: clang-format-14 -i FILE...
set -eu
cd "$(dirname "$0")/.."
format=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1; then
    format=$candidate
    break
  fi
done
if [ -z "$format" ]; then
  echo "format: skipped, neither clang-format-14 nor clang-format is installed (tools/deps.sh installs it)"
  exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files '*.cpp' '*.hpp' '*.h' '*.cc')
else
  files=$(find app engine front game tests bench -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' | sort)
fi
# One call for all files: --Werror makes any deviation an error naming the file and line.
# shellcheck disable=SC2086
if ! "$format" --dry-run --Werror $files; then
  echo "format: the files above deviate from .clang-format; mend with: $format -i FILE..."
  exit 1
fi
echo "format: $(echo "$files" | wc -l) files follow .clang-format ($format)"
