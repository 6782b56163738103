#!/usr/bin/env bash
# Races every shipped track headless with the autopilot on the starting car, in every game type
# the track offers at every difficulty (pilot level 1 and 20, seed 1), and prints one row per
# race; exits 1 when a race did not end, ended without a result, or skipped a checkpoint.
#   [JOBS=N] [TRACKS="A B"] [TYPES="TimeChallange ..."] [LEVELS="1 20"] scripts/race-all.sh [path/to/gaterush]
set -u
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/bin/gaterush}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 - "$here" "${TRACKS:-}" "${TYPES:-}" "${LEVELS:-1 20}" >"$out/list" <<'EOF'
import json, sys
here, tracks, types, levels = sys.argv[1], sys.argv[2].split(), sys.argv[3].split(), sys.argv[4].split()
n = 0
for w in json.load(open(here + "/content/worlds.json"))["worlds"]:
    for t in w["tracks"]:
        name = t["sceneNameToLoad"]
        if tracks and name not in tracks:
            continue
        for g in sorted({e["gameType"] for e in t["gameTypes"]}):
            if types and g not in types:
                continue
            for d in ("Normal", "Hard", "Challenging"):
                for level in levels:
                    print("%05d %s %s %s %s" % (n, name, g, d, level))
                    n += 1
EOF
BIN="$bin" OUT="$out" xargs -P "${JOBS:-1}" -L 1 sh -c \
  'mkdir -p "$OUT/$1.d" && "$BIN" --headless --data-dir "$OUT/$1.d" --race "$2" --game-type "$3" --difficulty "$4" \
     --pilot-level "$5" --autopilot --seed 1 --report json >"$OUT/$1" 2>/dev/null; echo "$?" >"$OUT/$1.rc"' sh <"$out/list"
python3 - "$out" <<'EOF'
import json, os, sys
out = sys.argv[1]
bad = 0
count = {}
print("%-12s %-14s %-12s %5s %-9s %-12s %5s %6s %7s" % ("track", "game type", "difficulty", "level", "result",
      "failure", "stars", "time", "skipped"))
for line in open(os.path.join(out, "list")):
    idx, track, gt, diff, level = line.split()
    text = open(os.path.join(out, idx)).read().strip().splitlines() if os.path.exists(os.path.join(out, idx)) else []
    try:
        d = json.loads(text[-1])
    except Exception:
        print("%-12s %-14s %-12s %5s ERROR: %s" % (track, gt, diff, level, (text[-1] if text else "no output")[:50]))
        bad = 1
        continue
    skipped = sum(c.get("checkpointsSkipped", 0) for c in d.get("cars", []))
    ok = d["result"] in ("finished", "failed") and skipped == 0
    key = (gt, d["result"])
    count[key] = count.get(key, 0) + 1
    print("%-12s %-14s %-12s %5s %-9s %-12s %5d %6.1f %7d%s" % (track, gt, diff, level, d["result"],
          d.get("failure", "") or "-", d["stars"], d["raceSeconds"], skipped, "" if ok else "  <-- FAIL"))
    bad |= not ok
for (gt, result), n in sorted(count.items()):
    print("%-14s %-9s %d" % (gt, result, n))
sys.exit(1 if bad else 0)
EOF
