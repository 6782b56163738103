#!/usr/bin/env bash
# Drives every shipped track with every shipped car over three seeds (--drive-test) and prints a
# table; exits 1 when any run did not finish, skipped a checkpoint or got stuck.
#   [JOBS=N] scripts/drive-test-all.sh [path/to/gaterush] [seeds...]
set -u
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/bin/gaterush}"
shift || true
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3)
tracks=$(python3 -c "import json;[print(t['sceneNameToLoad']) for w in json.load(open('$here/content/worlds.json'))['worlds'] for t in w['tracks']]")
cars=$(python3 -c "import json;print(len(json.load(open('$here/content/garage/cars.json'))['cars']))")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
n=0
for t in $tracks; do
  for ((c = 0; c < cars; c++)); do
    for s in "${seeds[@]}"; do
      printf '%05d %s %d %s\n' "$n" "$t" "$c" "$s"
      n=$((n + 1))
    done
  done
done | BIN="$bin" OUT="$out" xargs -P "${JOBS:-1}" -L 1 \
  sh -c '"$BIN" --headless --drive-test "$2" --car "$3" --seed "$4" >"$OUT/$1" 2>/dev/null' sh || true
python3 - "$out" <<'EOF'
import json, os, sys
out = sys.argv[1]
bad = 0
rows = {"runs": 0, "finished": 0, "skipped": 0, "stuck": 0, "recovered": 0}
print("%-12s %4s %4s %8s %6s %5s %7s %6s %6s" % ("track", "car", "seed", "finish", "time", "cps", "skipped", "stuck", "top"))
for name in sorted(os.listdir(out)):
    text = open(os.path.join(out, name)).read().strip().splitlines()
    try:
        d = json.loads(text[-1])
    except Exception:
        print("ERROR run %s: %s" % (name, (text[-1] if text else "no output")[:60]))
        bad = 1
        continue
    ok = d["finished"] and d["checkpointsSkipped"] == 0 and d["timesStuck"] == 0 and d["timesRecovered"] == 0
    rows["runs"] += 1
    rows["finished"] += d["finished"]
    rows["skipped"] += d["checkpointsSkipped"]
    rows["stuck"] += d["timesStuck"]
    rows["recovered"] += d["timesRecovered"]
    print("%-12s %4d %4d %8s %6.1f %2d/%-2d %7d %6d %6.0f%s" % (d["track"], d["car"], d["seed"], d["finished"], d["time"],
          d["checkpoints"], d["checkpointsTotal"], d["checkpointsSkipped"], d["timesStuck"], d["topSpeed"],
          "" if ok else "  <-- FAIL"))
    bad |= not ok
print("%(runs)d runs: %(finished)d finished, %(skipped)d checkpoints skipped, %(stuck)d times stuck, "
      "%(recovered)d put back on the line" % rows)
sys.exit(1 if bad else 0)
EOF
