#!/usr/bin/env bash
# Measured difficulty on every shipped track by itself: `gaterush --batch N --race TRACK` (N seeds
# per game type, difficulty and pilot level 1/10/20, autopilot on the starting car) for each track
# in content/worlds.json, then one line per track and band. Exits 1 when a band fails on a track,
# a car-to-car contacts median is above 2, a car stood stuck over 5 s, a checkpoint was skipped
# or a race did not end.
#   scripts/batch-all-tracks.sh [path/to/gaterush] [N = 10] [jobs = 4]
set -u
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/bin/gaterush}"
n="${2:-10}"
jobs="${3:-4}"
tracks=$(python3 -c "import json;[print(t['sceneNameToLoad']) for w in json.load(open('$here/content/worlds.json'))['worlds'] for t in w['tracks']]")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
bad=0
for t in $tracks; do
  echo "== $t" >&2
  "$bin" --batch "$n" --race "$t" --jobs "$jobs" >"$data/$t.txt" 2>"$data/$t.err"
  code=$?
  [ $code -le 1 ] || { echo "$t: batch exit $code: $(tail -1 "$data/$t.err")"; bad=1; continue; }
done
python3 - "$data" $tracks <<'EOF' || bad=1
import re, sys
data, tracks = sys.argv[1], sys.argv[2:]
bad = False
rows = []
print("%-12s %-10s %-12s %6s %6s %6s %6s  %s" % ("track", "type", "difficulty", "lvl1", "lvl10", "lvl20", "all", ""))
for t in tracks:
    try:
        text = open(f"{data}/{t}.txt").read()
    except OSError:
        continue
    for line in text.splitlines():
        m = re.match(r"(SpeedTrap|AIRace)\s+(\w+)\s+\S+\s*%\s+(.*?)\s+(PASS|FAIL)$", line)
        if m:
            shares = re.findall(r"(\d+) %", m.group(3))
            print("%-12s %-10s %-12s %5s%% %5s%% %5s%% %5s%%  %s" % (t, m.group(1), m.group(2), *shares, m.group(4)))
            bad |= m.group(4) == "FAIL"
        m = re.match(r"(\S+)\s+(\d+) races: car-to-car contacts per car median ([\d.]+), max (\d+); longest stuck ([\d.]+) s; checkpoints skipped (\d+); not ended (\d+)(?:; limiter acted in (\d+) of (\d+))?", line)
        if m:
            med, stuck, skipped, unended = float(m.group(3)), float(m.group(5)), int(m.group(6)), int(m.group(7))
            ok = med <= 2 and stuck <= 5 and skipped == 0 and unended == 0
            bad |= not ok
            rows.append("%-12s %4s races  contacts median %.1f max %-3s  stuck %4.1f s  skipped %d  not ended %d  limiter acted in %s of %s AI races  %s" % (
                t, m.group(2), med, m.group(4), stuck, skipped, unended, m.group(8) or "-", m.group(9) or "-", "PASS" if ok else "FAIL"))
for r in rows:
    print(r)
sys.exit(1 if bad else 0)
EOF
exit $bad
