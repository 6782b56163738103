#!/usr/bin/env bash
# The race draws in a window (under Xvfb): a frame just after GO! is saved as a PNG.
set -u
bin="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" timeout 120 "$bin" --race RacePark_1 --autopilot --data-dir "$out/data" \
  --screenshot "$out/race.png" --after 5 >/dev/null 2>&1 || { echo "FAIL: window race exited with $?"; exit 1; }
size=$(stat -c %s "$out/race.png" 2>/dev/null || echo 0)
[ "$size" -gt 10000 ] || { echo "FAIL: screenshot missing or blank ($size bytes)"; exit 1; }
echo ok
