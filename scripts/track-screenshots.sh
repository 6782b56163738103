#!/usr/bin/env bash
# Every track at the start and mid-race, at 1280x720 and 2340x1080, under Xvfb:
#   scripts/track-screenshots.sh [OUT_DIR] [MID_SECONDS]   (default shots/, 30 s)
# Writes OUT_DIR/TRACK-WxH-1.png (start) and -2.png (mid-race); a throwaway profile is used.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-shots}
mid=${2:-30}
bin=build/release/bin/gaterush
[ -x "$bin" ] || { echo "build first: cmake --build --preset release"; exit 1; }
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
tracks=$(python3 -c "import json;print(' '.join(t['sceneNameToLoad'] for w in json.load(open('content/worlds.json'))['worlds'] for t in w['tracks']))")
for t in $tracks; do
  for size in 1280x720 2340x1080; do
    w=${size%x*}; h=${size#*x}
    echo "$t $size"
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$bin" --data-dir "$data" --race "$t" --game-type AIRace \
      --difficulty Normal --autopilot --size "$size" --shot-times "1,$mid" --screenshot "$out/$t-$size.png" \
      >/dev/null 2>&1 || echo "  failed: $t $size"
  done
done
echo "$(ls "$out" | wc -l) pictures in $out"
