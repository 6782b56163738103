#!/usr/bin/env bash
# Drives every shipped track with every shipped car over three seeds (--drive-test) and prints a
# table; exits 1 when any run did not finish, skipped a checkpoint or got stuck.
#   scripts/drive-test-all.sh [path/to/gaterush] [seeds...]
set -u
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/bin/gaterush}"
shift || true
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3)
tracks=$(python3 -c "import json;[print(t['sceneNameToLoad']) for w in json.load(open('$here/content/worlds.json'))['worlds'] for t in w['tracks']]")
cars=$(python3 -c "import json;print(len(json.load(open('$here/content/garage/cars.json'))['cars']))")
bad=0
printf "%-12s %4s %4s %8s %6s %5s %6s %6s %6s\n" track car seed finish time cps skipped stuck top
for t in $tracks; do
  for ((c = 0; c < cars; c++)); do
    for s in "${seeds[@]}"; do
      line=$("$bin" --headless --drive-test "$t" --car "$c" --seed "$s" 2>&1)
      row=$(python3 -c "
import json,sys
try: d=json.loads(sys.argv[1])
except Exception: print('ERROR', sys.argv[1][:60]); sys.exit(1)
ok=d['finished'] and d['checkpointsSkipped']==0 and d['timesStuck']==0 and d['timesRecovered']==0
print('%-12s %4d %4d %8s %6.1f %2d/%-2d %6d %6d %6.0f%s'%(d['track'],d['car'],d['seed'],d['finished'],d['time'],d['checkpoints'],d['checkpointsTotal'],d['checkpointsSkipped'],d['timesStuck'],d['topSpeed'],'' if ok else '  <-- FAIL'))
sys.exit(0 if ok else 1)" "$line") || bad=1
      echo "$row"
    done
  done
done
exit $bad
