#!/usr/bin/env bash
# Runs every benchmark binary (bench_*) in the given folder; they print their own figures.
set -uo pipefail
dir=${1:-build/release/bin}
status=0
for b in "$dir"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || status=1
done
exit $status
