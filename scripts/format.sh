#!/bin/sh
# Formats every C and C++ source of the tree with clang-format and the
# repository's .clang-format; with --check it changes nothing and fails,
# naming the files, when any file is not formatted (a test runs it so).
set -eu
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null 2>&1 || { echo "clang-format not found (scripts/deps.sh installs it)" >&2; exit 1; }
files=$(find common compiler runtime stub tests fuzz bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) | sort)
if [ "${1:-}" = --check ]; then
  bad=""
  for f in $files; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
  done
  [ -z "$bad" ] && exit 0
  echo "Not formatted (run scripts/format.sh):$bad" >&2
  exit 1
fi
clang-format -i $files
