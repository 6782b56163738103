#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what .clang-format asks; `make format` fixes it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing (scripts/install-deps.sh installs it)"
  exit 1
fi
files=$(git ls-files '*.cpp' '*.h' '*.hpp')
if ! out=$(clang-format --dry-run --Werror $files 2>&1); then
  echo "$out" | grep -E '^[^ ].*(warning|error):' | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "run: make format"
  exit 1
fi
echo "format: ok ($(echo "$files" | wc -l) files)"
