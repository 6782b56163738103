#!/usr/bin/env bash
# The race draws in a window (under Xvfb) at the asked size and quality: a frame just after GO! is
# saved as a PNG of that size, and --report json tells the frames drawn, average fps and worst frame.
set -u
bin="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" timeout 120 "$bin" --race RacePark_1 --autopilot --data-dir "$out/data" --size 800x450 \
  --quality 6 --report json --screenshot "$out/race.png" --after 5 >"$out/report.json" 2>"$out/err" ||
  { echo "FAIL: window race exited with $?"; cat "$out/err"; exit 1; }
size=$(stat -c %s "$out/race.png" 2>/dev/null || echo 0)
[ "$size" -gt 10000 ] || { echo "FAIL: screenshot missing or blank ($size bytes)"; exit 1; }
python3 - "$out/race.png" "$out/report.json" <<'PY' || exit 1
import json, struct, sys
with open(sys.argv[1], 'rb') as f:
    head = f.read(24)
w, h = struct.unpack('>II', head[16:24])
if (w, h) != (800, 450):
    sys.exit(f"FAIL: --size 800x450 drew {w}x{h}")
lines = [l for l in open(sys.argv[2]) if l.startswith('{')]
if len(lines) != 1:
    sys.exit(f"FAIL: expected one JSON line, got {len(lines)}")
r = json.loads(lines[0])
for key in ('frames', 'averageFps', 'worstFrameMs', 'averageFrameMs'):
    if not r.get(key, 0) > 0:
        sys.exit(f"FAIL: report has no {key}: {lines[0]}")
if r['frames'] < 250:  # 5 s at 60 fixed steps a second
    sys.exit(f"FAIL: only {r['frames']} frames drawn")
PY
# a quality the game does not have is refused before any window opens
msg=$("$bin" --headless --race RacePark_1 --autopilot --quality 3 2>&1)
[ $? -eq 2 ] && echo "$msg" | grep -q -- "--quality expects .*6 to 11" ||
  { echo "FAIL: --quality 3 gave: $msg"; exit 1; }
echo ok
